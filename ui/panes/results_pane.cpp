/*
 * Lays out the "Nadjeno" pane as the match list over a wrapping status line. Column widths are
 * fixed once, from the font's advance of the longest text each column can hold, and their sum
 * feeds sizeHint(). The status text comes from a function that is called again on each language
 * change, so the line always follows the current language.
 */
#include "ui/panes/results_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/byte_glyph.h"
#include "ui/base/language.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/results_model.h"

namespace vantrel {

Tresults_pane::Tresults_pane(Tresults_model* model, QWidget* parent)
    : QWidget(parent), list_(new Tpane_list(QStringLiteral("lista_nadjeno"), this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    list_->setModel(model);
    // Room for the widest text of each column, measured on the font, never on the
    // rows: an offset of the largest file, a match of 65,536 bytes, 16 bytes and
    // their characters with " ...".
    const QFontMetrics metrics(list_->font());
    // Two wide characters of padding go on every column.
    const int pad = metrics.horizontalAdvance(QStringLiteral("MM"));
    // The entries follow the model's column order, so widest[section] pairs with section.
    const QString widest[] = {QStringLiteral("549755813631"), QStringLiteral("0x7FFFFFFFFF"), QStringLiteral("65536"),
                              QStringLiteral("FF ").repeated(Tresults_model::shown_bytes) + QStringLiteral("..."),
                              QString(Tresults_model::shown_bytes, u'n') + QStringLiteral(" ...")};
    for (int section = 0; section < Tresults_model::column_count; ++section) {
        const int width = metrics.horizontalAdvance(widest[section]) + pad;
        list_->horizontalHeader()->resizeSection(section, width);
        columns_width_ += width;
    }
    column->addWidget(list_, 1);
    status_->setObjectName(QStringLiteral("nadjeno_stanje"));
    status_->setWordWrap(true);
    // status_text_ is called again when the language changes, so the line is made anew in the new
    // language; with no function set it stays empty.
    on_language_change(status_, [this] { status_->setText(status_text_ ? status_text_() : QString()); });
    column->addWidget(status_);
}

void Tresults_pane::set_status(std::function<QString()> text)
{
    status_text_ = std::move(text);
    status_->setText(status_text_ ? status_text_() : QString());
}

QString Tresults_pane::status() const
{
    return status_->text();
}

QSize Tresults_pane::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    // Adds the vertical scrollbar, the list's frame on both sides and the layout margins, so all
    // columns fit with no horizontal scrolling.
    const int width = columns_width_ + list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth() +
                      margins.left() + margins.right();
    // It is never narrower than the layout's own hint, and its height is left as the layout gives
    // it.
    return {std::max(width, QWidget::sizeHint().width()), QWidget::sizeHint().height()};
}

}  // namespace vantrel
