/*
 * Writes one byte, in each of its forms, into the fields of the Ekran box. It also shrinks the
 * box's labels to one common size when they overrun their fields.
 */
#include "ui/window/ekran_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/byte_text.h"
#include "ui/base/byte_glyph.h"
#include "ui_un_editor.h"

namespace vantrel {
namespace {

// A byte of 0 gets no glyph: the field is emptied and keeps the normal ink.
void show_glyph(QLineEdit* field, code_page page, int v)
{
    // The palette is touched only when the dimming changes: setting it on every
    // cursor move would restyle the field each time.
    const byte_glyph* glyph = v == 0 ? nullptr : &glyph_for(page, static_cast<std::uint8_t>(v));
    const bool dimmed = glyph != nullptr && glyph->placeholder;
    const QPalette& parent = field->parentWidget()->palette();
    // The ink comes from the parent's palette, so the field follows the parent's colours.
    const QColor& ink = parent.color(dimmed ? QPalette::PlaceholderText : QPalette::Text);
    if (field->palette().color(QPalette::Text) != ink) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, ink);
        field->setPalette(palette);
    }
    field->setText(glyph != nullptr ? glyph->text : QString());
}

}  // namespace

void show_byte_forms(const Ui::Teditor& form, int v)
{
    show_glyph(form.edit_chr, code_page::windows_1252, v);
    show_glyph(form.edit_chr2, code_page::windows_1250, v);
    form.edit_ord->setText(QString::number(v));
    form.edit_bin->setText(QString::fromStdString(to_binary(v)));
    form.edit_hex->setText(QString::fromStdString(to_hex(v)));
}

void fit_byte_form_labels(const Ui::Teditor& form)
{
    const std::array<QLabel*, 5> labels{form.Label1, form.Label2, form.Label3, form.Label4, form.Label5};
    // The room is the gap between Label1's left edge and edit_chr's left edge, less one pixel.
    const int room = form.edit_chr->x() - form.Label1->x() - 1;
    QFont font = labels.front()->font();
    const auto all_fit = [&labels, room](const QFont& face) {
        const QFontMetrics metrics(face);
        return std::all_of(labels.begin(), labels.end(), [&metrics, room](const QLabel* label) {
            return metrics.horizontalAdvance(label->text()) <= room;
        });
    };
    // The size drops by half a point until all labels fit, or until it is no longer above 6. For
    // example, a 9-point face that never fits goes 8.5, 8 and so on, and stops at 6. A font sized
    // in pixels reports -1 points, so the loop never runs for it.
    while (!all_fit(font) && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QLabel* label : labels) {
        // The font is set only when it differs, but every label is resized to the room.
        if (label->font() != font)
            label->setFont(font);
        label->resize(room, label->height());
    }
}

}  // namespace vantrel
