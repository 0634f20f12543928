#include "ui/panes/inspector.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ui/base/byte_glyph.h"
#include "ui/grid/page_cells.h"

namespace vantrel {
namespace {

// The longest text a number field shows (the smallest normal float64, negative).
constexpr const char* longest_number = "-2.2250738585072014e-308";

QString kind_name(value_kind kind)
{
    switch (kind) {
    case value_kind::i8: return QStringLiteral("int8");
    case value_kind::u8: return QStringLiteral("uint8");
    case value_kind::i16: return QStringLiteral("int16");
    case value_kind::u16: return QStringLiteral("uint16");
    case value_kind::i32: return QStringLiteral("int32");
    case value_kind::u32: return QStringLiteral("uint32");
    case value_kind::i64: return QStringLiteral("int64");
    case value_kind::u64: return QStringLiteral("uint64");
    case value_kind::f32: return QStringLiteral("float32");
    case value_kind::f64: return QStringLiteral("float64");
    }
    return {};
}

QString order_name(byte_order order)
{
    return order == byte_order::little ? QStringLiteral("mali endian") : QStringLiteral("veliki endian");
}

QString missing_text(bool read_failed)
{
    if (read_failed)
        return QString::fromLatin1(inspector_error_word);
    return QString::fromLatin1(end_text.data(), static_cast<qsizetype>(end_text.size()));
}

bool is_control(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// A character and its code: "A U+0041"; a control code has no face to show.
QString character_text(char32_t code)
{
    const QString code_text = QString::fromStdString(code_point_text(code));
    if (is_control(code))
        return QStringLiteral("kontrolni ") + code_text;
    return QString::fromUcs4(&code, 1) + u' ' + code_text;
}

QString code_page_text(code_page page, const cursor_bytes& bytes, bool read_failed)
{
    if (bytes.length == 0)
        return missing_text(read_failed);
    const byte_glyph& glyph = glyph_for(page, bytes.data[0]);
    return glyph.character ? character_text(*glyph.character) : QStringLiteral("nedefinisan");
}

QString utf8_text(const cursor_bytes& bytes, bool read_failed)
{
    const utf8_char decoded = decode_utf8(bytes.view());
    switch (decoded.fault) {
    case utf8_fault::none: return character_text(decoded.code_point);
    case utf8_fault::continuation_byte: return QStringLiteral("nije pocetak");
    case utf8_fault::invalid_lead:
    case utf8_fault::bad_continuation: return QStringLiteral("neispravno");
    case utf8_fault::overlong: return QStringLiteral("predugacko");
    case utf8_fault::surrogate: return QStringLiteral("surogat");
    case utf8_fault::above_max: return QStringLiteral("van opsega");
    case utf8_fault::past_end: return missing_text(read_failed);
    }
    return {};
}

QLineEdit* make_field(QWidget* parent, const QString& accessible_name)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setAccessibleName(accessible_name);
    return field;
}

// The width at which `field` shows `text` whole, as the style sizes a line edit
// around its text (QLineEdit keeps 2 pixels beside the text on each side).
int width_showing(const QLineEdit* field, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QMargins margins = field->textMargins();
    const QSize inner(field->fontMetrics().horizontalAdvance(text) + 4 + margins.left() + margins.right(),
                      field->fontMetrics().height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, field).width();
}

}  // namespace

Tinspector::Tinspector(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Inspektor"));
    setFont(viewer_font());
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Close rows, so that the pane is no taller than the window's own area.
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Mali endian"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Veliki endian"), this), 0, 2);

    int row = 1;
    for (std::size_t k = 0; k < all_value_kinds.size(); ++k, ++row) {
        const value_kind kind = all_value_kinds[k];
        auto* label = new QLabel(kind_name(kind), this);
        grid->addWidget(label, row, 0);
        if (value_width(kind) == 1) {
            // One byte reads the same in both orders: one field across both columns.
            QLineEdit* field = make_field(this, kind_name(kind));
            grid->addWidget(field, row, 1, 1, 2);
            numbers_[k][0] = numbers_[k][1] = field;
        } else {
            for (const byte_order order : {byte_order::little, byte_order::big}) {
                const int column = order == byte_order::little ? 0 : 1;
                QLineEdit* field = make_field(this, kind_name(kind) + QStringLiteral(", ") + order_name(order));
                grid->addWidget(field, row, 1 + column);
                numbers_[k][column] = field;
            }
        }
        label->setBuddy(numbers_[k][0]);
    }
    // Every number field is wide enough for the longest number, so none scrolls.
    const int number_width = width_showing(numbers_[0][0], QString::fromLatin1(longest_number));
    for (const auto& orders : numbers_)
        for (QLineEdit* field : orders)
            field->setMinimumWidth(number_width);

    const auto add_character_row = [this, grid, &row](const QString& name) {
        auto* label = new QLabel(name, this);
        QLineEdit* field = make_field(this, name);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, 2);
        ++row;
        return field;
    };
    cp1250_ = add_character_row(QStringLiteral("Znak 1250"));
    cp1252_ = add_character_row(QStringLiteral("Znak 1252"));
    utf8_ = add_character_row(QStringLiteral("UTF-8"));
}

void Tinspector::show_bytes(const cursor_bytes& bytes, bool read_failed)
{
    for (std::size_t k = 0; k < all_value_kinds.size(); ++k) {
        for (const byte_order order : {byte_order::little, byte_order::big}) {
            const std::optional<std::string> text = value_text(all_value_kinds[k], order, bytes.view());
            numbers_[k][order == byte_order::little ? 0 : 1]->setText(text ? QString::fromStdString(*text)
                                                                           : missing_text(read_failed));
        }
    }
    cp1250_->setText(code_page_text(code_page::windows_1250, bytes, read_failed));
    cp1252_->setText(code_page_text(code_page::windows_1252, bytes, read_failed));
    utf8_->setText(utf8_text(bytes, read_failed));
}

void Tinspector::show_nothing()
{
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
}

}  // namespace vantrel
