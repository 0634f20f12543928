/*
 * Builds the inspector's grid of read-only line edits once, in the constructor, and the show_
 * methods only change their texts. show_bytes fills every number row for each kind and byte order
 * from value_text, plus the two code page rows and the UTF-8 row, and remembers its bytes. The
 * comparison's rows are made at the first show_compared, below the rows there are. Their widgets
 * are kept in compared_rows_ so that they show and hide together, and show_bytes updates this
 * file's column of them once they exist. A field whose bytes are missing reads the end text, or
 * the error word after a failed read.
 */
#include "ui/panes/inspector.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "core/byte_text.h"
#include "ui/base/byte_glyph.h"
#include "ui/grid/page_cells.h"

namespace vantrel {
namespace {

// The widest text a number field can show in `metrics`. The longest are a
// float64's, 24 characters: "-d.dddddddddddddddde+ddd". Digits and the two signs
// differ in width in a proportional face ("-2.2250738585072014e-308" is narrower
// than "-1.3915785826496923e+159"), so the widest digit and sign stand in them all.
QString widest_number(const QFontMetrics& metrics)
{
    // Starts at '0' and keeps any digit 1 to 9 that is strictly wider, so a tie keeps the lower
    // digit.
    QChar digit = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c) {
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(digit))
            digit = QChar(c);
    }
    const QChar sign = metrics.horizontalAdvance(u'+') > metrics.horizontalAdvance(u'-') ? u'+' : u'-';
    // One sign, a digit, the point, 16 digits, 'e', the wider sign and 3 digits: 1+1+1+16+1+1+3 =
    // 24 characters.
    return u'-' + QString(digit) + u'.' + QString(16, digit) + u'e' + sign + QString(3, digit);
}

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
    // Reached only for a value outside the listed kinds, which gets an empty name.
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
    // Built from the data and size of `end_text`, so the text does not depend on a terminating
    // null.
    return QString::fromLatin1(end_text.data(), static_cast<qsizetype>(end_text.size()));
}

bool is_control(char32_t code)
{
    // C0 controls 0x00 to 0x1F, plus DEL and the C1 controls 0x7F to 0x9F: 0x7F is a control, 0xA0
    // is not.
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// A character and its code: "A U+0041". A control code has no face to show, and
// a character that no font at hand draws (`metrics`' font and its fallbacks)
// would show as an empty box: the code alone says which it is.
QString character_text(char32_t code, const QFontMetrics& metrics)
{
    const QString code_text = QString::fromStdString(code_point_text(code));
    if (is_control(code))
        return QStringLiteral("kontrolni ") + code_text;
    // When the font has no glyph for the code, only the code is shown, as in "U+4E00".
    if (!metrics.inFontUcs4(code))
        return code_text;
    // One code point, which becomes a surrogate pair in the UTF-16 QString when it is above
    // U+FFFF.
    return QString::fromUcs4(&code, 1) + u' ' + code_text;
}

QString byte_character(code_page page, std::uint8_t byte, const QFontMetrics& metrics)
{
    const byte_glyph& glyph = glyph_for(page, byte);
    // A byte with no character in that code page reads "nedefinisan" and shows no code.
    return glyph.character ? character_text(*glyph.character, metrics) : QStringLiteral("nedefinisan");
}

QString code_page_text(code_page page, const cursor_bytes& bytes, bool read_failed, const QFontMetrics& metrics)
{
    // No bytes at all: the code page rows read as the missing number fields do.
    if (bytes.length == 0)
        return missing_text(read_failed);
    return byte_character(page, bytes.data[0], metrics);
}

// A byte's value in the comparison's rows: "65 0x41".
QString byte_value_text(std::uint8_t byte)
{
    return QString::number(byte) + QStringLiteral(" 0x") + QString::fromStdString(to_hex(byte));
}

QString utf8_text(const cursor_bytes& bytes, bool read_failed, const QFontMetrics& metrics)
{
    // Decodes the sequence that starts at the cursor's byte; a lead byte that asks for more bytes
    // than the view holds gives past_end.
    const utf8_char decoded = decode_utf8(bytes.view());
    switch (decoded.fault) {
    case utf8_fault::none: return character_text(decoded.code_point, metrics);
    case utf8_fault::continuation_byte: return QStringLiteral("nije pocetak");
    case utf8_fault::invalid_lead:
    case utf8_fault::bad_continuation: return QStringLiteral("neispravno");
    case utf8_fault::overlong: return QStringLiteral("predugacko");
    case utf8_fault::surrogate: return QStringLiteral("surogat");
    case utf8_fault::above_max: return QStringLiteral("van opsega");
    // The sequence runs past the bytes there are, so it reads as a number field that runs short
    // does.
    case utf8_fault::past_end: return missing_text(read_failed);
    }
    return {};
}

QLineEdit* make_field(QWidget* parent, const QString& accessible_name)
{
    auto* field = new QLineEdit(parent);
    // Read-only, yet with StrongFocus, so that keyboard users can tab into every field and a
    // screen reader reads it by its accessible name.
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setAccessibleName(accessible_name);
    return field;
}

// The width at which `field` shows `text` whole, as the style sizes a line edit
// around its text (QLineEdit keeps 2 pixels beside the text on each side).
int width_showing(const QLineEdit* field, const QString& text)
{
    QStyleOptionFrame option;
    // Takes the field's state, font and palette, so that the style sizes the frame as it would for
    // this field.
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QMargins margins = field->textMargins();
    // The text's advance, plus QLineEdit's 2 pixels on each side, plus the field's own text
    // margins; the height is one line of the font.
    const QSize inner(field->fontMetrics().horizontalAdvance(text) + 4 + margins.left() + margins.right(),
                      field->fontMetrics().height());
    // The style adds its frame and padding around the inner size, as it does for the line edit's
    // own size hint.
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inner, field).width();
}

}  // namespace

Tinspector::Tinspector(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Inspektor"));
    setFont(viewer_font());
    auto* grid = new QGridLayout(this);
    // The pane takes exactly its layout's size hint, so the fields keep their widths and the pane
    // does not stretch them.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Close rows, so that the pane is no taller than the window's own area.
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    int row = 0;
    // The selection at the top, where it is seen first.
    const std::array<QString, 3> selection_names{QStringLiteral("Izbor od"), QStringLiteral("Izbor do"),
                                                 QStringLiteral("Izbor duzina")};
    for (std::size_t k = 0; k < selection_names.size(); ++k, ++row) {
        auto* label = new QLabel(selection_names[k], this);
        grid->addWidget(label, row, 0);
        // Column 0 is decimal and 1 is hex; in the grid these are columns 1 and 2, beside the
        // label in column 0.
        for (int column = 0; column < 2; ++column) {
            QLineEdit* field = make_field(
                this, selection_names[k] + (column == 0 ? QStringLiteral(", dekadno") : QStringLiteral(", hex")));
            grid->addWidget(field, row, 1 + column);
            selection_[k][static_cast<std::size_t>(column)] = field;
        }
        // The label points at the decimal field.
        label->setBuddy(selection_[k][0]);
    }
    // The heads for the number rows' two columns, in their own row; `row` is not advanced here,
    // which is why it is advanced next.
    grid->addWidget(new QLabel(QStringLiteral("Mali endian"), this), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Veliki endian"), this), row, 2);

    ++row;
    for (std::size_t k = 0; k < all_value_kinds.size(); ++k, ++row) {
        const value_kind kind = all_value_kinds[k];
        auto* label = new QLabel(kind_name(kind), this);
        grid->addWidget(label, row, 0);
        // For the 8-bit kinds, whose width is one byte.
        if (value_width(kind) == 1) {
            // One byte reads the same in both orders: one field across both columns.
            QLineEdit* field = make_field(this, kind_name(kind));
            grid->addWidget(field, row, 1, 1, 2);
            // The same pointer sits in both slots, so show_bytes writes the field twice (little,
            // then big), and both writes give the same text.
            numbers_[k][0] = numbers_[k][1] = field;
        } else {
            for (const byte_order order : {byte_order::little, byte_order::big}) {
                // Little endian is index 0 (grid column 1), big endian is index 1 (grid column 2).
                const int column = order == byte_order::little ? 0 : 1;
                QLineEdit* field = make_field(this, kind_name(kind) + QStringLiteral(", ") + order_name(order));
                grid->addWidget(field, row, 1 + column);
                numbers_[k][column] = field;
            }
        }
        // The label points at the little-endian field, or at the single field of an 8-bit kind.
        label->setBuddy(numbers_[k][0]);
    }
    // Every number field is wide enough for the widest number, so none scrolls.
    const int number_width = width_showing(numbers_[0][0], widest_number(numbers_[0][0]->fontMetrics()));
    for (const auto& orders : numbers_)
        for (QLineEdit* field : orders)
            field->setMinimumWidth(number_width);

    // `row` is captured by reference, so each call places its row after the last one and advances
    // it.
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
            // Empty when the bytes do not reach the kind's width, for example a float64 with 5
            // bytes left.
            const std::optional<std::string> text = value_text(all_value_kinds[k], order, bytes.view());
            numbers_[k][order == byte_order::little ? 0 : 1]->setText(text ? QString::fromStdString(*text)
                                                                           : missing_text(read_failed));
        }
    }
    cp1250_->setText(code_page_text(code_page::windows_1250, bytes, read_failed, cp1250_->fontMetrics()));
    cp1252_->setText(code_page_text(code_page::windows_1252, bytes, read_failed, cp1252_->fontMetrics()));
    utf8_->setText(utf8_text(bytes, read_failed, utf8_->fontMetrics()));
    // Kept so that this file's column of the comparison, when it is made later, shows the current
    // bytes.
    last_bytes_ = bytes;
    last_read_failed_ = read_failed;
    // The comparison's fields stay null until its rows exist, so this file's column is filled only
    // after that.
    if (!compared_rows_.isEmpty())
        show_here(bytes, read_failed);
}

void Tinspector::show_selection(const std::optional<byte_range>& selected)
{
    // All zero when nothing is selected; those numbers are never shown, because the texts are
    // empty then.
    const std::array<std::int64_t, 3> numbers =
        selected ? std::array<std::int64_t, 3>{selected->first, selected->last(), selected->length}
                 : std::array<std::int64_t, 3>{};
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        selection_[k][0]->setText(selected ? QString::number(numbers[k]) : QString());
        // Uppercase hex digits with the prefix: 255 reads "0xFF".
        selection_[k][1]->setText(selected ? QStringLiteral("0x") + QString::number(numbers[k], 16).toUpper()
                                           : QString());
    }
}

void Tinspector::show_here(const cursor_bytes& bytes, bool read_failed)
{
    const compared_fields& here = compared_[0];
    // The comparison shows only the first byte: 0x41 reads "65 0x41".
    here.value->setText(bytes.length > 0 ? byte_value_text(bytes.data[0]) : missing_text(read_failed));
    here.cp1250->setText(code_page_text(code_page::windows_1250, bytes, read_failed, here.cp1250->fontMetrics()));
    here.cp1252->setText(code_page_text(code_page::windows_1252, bytes, read_failed, here.cp1252->fontMetrics()));
}

void Tinspector::add_compared_rows()
{
    // This file's byte beside the other file's, under the two byte orders'
    // columns, below the rows there are.
    auto* grid = static_cast<QGridLayout*>(layout());
    // rowCount is one past the last row in use, so the comparison goes below everything.
    int row = grid->rowCount();
    const std::array<QString, 2> sides{QStringLiteral("ovaj fajl"), QStringLiteral("drugi fajl")};
    // The order matters: [0] is the title and [1] and [2] are the two file heads that
    // show_compared retitles by index; the rows' labels and fields follow.
    compared_rows_ << new QLabel(QStringLiteral("Poredjenje"), this) << new QLabel(QStringLiteral("Ovaj fajl"), this)
                   << new QLabel(QStringLiteral("Drugi fajl"), this);
    for (int column = 0; column < 3; ++column)
        grid->addWidget(compared_rows_[column], row, column);
    ++row;
    // The pointer to member picks which field of compared_fields the row fills, the same one on
    // both sides.
    const auto add_row = [this, grid, &row, &sides](const QString& name, QLineEdit* compared_fields::*field) {
        auto* label = new QLabel(name, this);
        grid->addWidget(label, row, 0);
        compared_rows_ << label;
        for (std::size_t side = 0; side < sides.size(); ++side) {
            QLineEdit* shown = make_field(this, name + QStringLiteral(", ") + sides[side]);
            grid->addWidget(shown, row, 1 + static_cast<int>(side));
            // Side 0 is this file and side 1 is the other file.
            compared_[side].*field = shown;
            compared_rows_ << shown;
        }
        // The label points at this file's field.
        label->setBuddy(compared_[0].*field);
        ++row;
    };
    add_row(QStringLiteral("Bajt"), &compared_fields::value);
    add_row(QStringLiteral("Znak 1250"), &compared_fields::cp1250);
    add_row(QStringLiteral("Znak 1252"), &compared_fields::cp1252);
}

void Tinspector::show_compared(std::optional<std::uint8_t> byte, const QString& this_file, const QString& other_file)
{
    // At the first comparison the rows are made, and this file's column is filled from the last
    // show_bytes, because show_bytes skipped it while the rows did not exist.
    if (compared_rows_.isEmpty()) {
        add_compared_rows();
        show_here(last_bytes_, last_read_failed_);
    }
    // The columns' heads name the two files.
    static_cast<QLabel*>(compared_rows_[1])->setText(this_file);
    static_cast<QLabel*>(compared_rows_[2])->setText(other_file);
    const compared_fields& other = compared_[1];
    // No byte means the other file has ended there, so these fields read the end text and never
    // the error word.
    other.value->setText(byte ? byte_value_text(*byte) : missing_text(false));
    other.cp1250->setText(byte ? byte_character(code_page::windows_1250, *byte, other.cp1250->fontMetrics())
                               : missing_text(false));
    other.cp1252->setText(byte ? byte_character(code_page::windows_1252, *byte, other.cp1252->fontMetrics())
                               : missing_text(false));
    // Shown only when the title is not visible to the pane, which covers rows that hide_compared
    // hid.
    if (!compared_rows_.front()->isVisibleTo(this)) {
        for (QWidget* part : compared_rows_)
            part->show();
    }
}

void Tinspector::hide_compared()
{
    // Hidden, not deleted: compared_rows_ stays non-empty, so show_bytes keeps this file's column
    // current, and the next show_compared shows the rows again.
    for (QWidget* part : compared_rows_)
        part->hide();
}

void Tinspector::show_nothing()
{
    // Every line edit below the pane, the comparison's included.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
}

}  // namespace vantrel
