#include "ui/find/find_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <vector>

#include "core/errors.h"
#include "core/typed_input.h"

namespace vantrel {
namespace {

const char* encoder_name(text_encoding encoding)
{
    switch (encoding) {
    case text_encoding::windows_1250: return "windows-1250";
    case text_encoding::windows_1252: return "windows-1252";
    case text_encoding::utf8: return "UTF-8";
    }
    return "UTF-8";
}

QString code_page_name(text_encoding encoding)
{
    switch (encoding) {
    case text_encoding::windows_1250: return QStringLiteral("1250");
    case text_encoding::windows_1252: return QStringLiteral("1252");
    case text_encoding::utf8: return QStringLiteral("UTF-8");
    }
    return {};
}

// One character (a code point) in `encoding`, or nothing when the code page has
// no byte for it.
std::optional<std::vector<std::uint8_t>> encode(char32_t character, text_encoding encoding)
{
    QStringEncoder encoder(encoder_name(encoding));
    const QString text = QString::fromUcs4(&character, 1);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || bytes.isEmpty())
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A character as the error box names it: the character itself and its code.
QString named(char32_t character)
{
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&character, 1),
             QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, u'0'));
}

// The units of a UTF-8 text, each character with the forms of its other cases
// that have its length in bytes: a pattern matches a fixed number of bytes.
std::vector<pattern_unit> utf8_units(const QList<uint>& characters, bool match_case)
{
    std::vector<pattern_unit> units;
    for (const uint code : characters) {
        const auto c = static_cast<char32_t>(code);
        pattern_unit unit;
        const std::vector<std::uint8_t> own = *encode(c, text_encoding::utf8);
        unit.alternatives.push_back(own);
        if (!match_case) {
            for (const char32_t other : {QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c)}) {
                const std::optional<std::vector<std::uint8_t>> bytes = encode(other, text_encoding::utf8);
                if (other != c && bytes && bytes->size() == own.size())
                    unit.alternatives.push_back(*bytes);
            }
        }
        units.push_back(std::move(unit));
    }
    return units;
}

code_page single_byte_page(text_encoding encoding)
{
    return encoding == text_encoding::windows_1252 ? code_page::windows_1252 : code_page::windows_1250;
}

find_dialog_fn& current_find_dialog()
{
    static find_dialog_fn dialog;
    return dialog;
}

go_to_dialog_fn& current_go_to_dialog()
{
    static go_to_dialog_fn dialog;
    return dialog;
}

// The text's characters. A surrogate that is not half of a pair (pasted from
// text that was cut in the middle of a character) is no character: Qt would turn
// it into U+FFFD, which the user did not type, so it is refused by its code.
QList<uint> characters_of(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            throw input_error(QStringLiteral("Not a character: a lone surrogate (U+%1)")
                                  .arg(QString::number(c.unicode(), 16).toUpper())
                                  .toStdString());
    }
    return text.toUcs4();
}

}  // namespace

byte_pattern pattern_of(const find_request& request)
{
    if (request.pattern.isEmpty())
        throw input_error("Nothing to find: the pattern is empty");
    if (request.hex)
        return byte_pattern::exact(parse_hex_pattern(request.pattern.toStdString()));

    const QList<uint> characters = characters_of(request.pattern);
    if (request.encoding == text_encoding::utf8) {
        std::vector<pattern_unit> units = utf8_units(characters, request.match_case);
        std::size_t length = 0;
        for (const pattern_unit& unit : units)
            length += unit.alternatives.front().size();
        check_pattern_length(length);
        return byte_pattern(std::move(units));
    }
    std::vector<std::uint8_t> bytes;
    for (const uint code : characters) {
        const auto c = static_cast<char32_t>(code);
        const std::optional<std::vector<std::uint8_t>> encoded = encode(c, request.encoding);
        if (!encoded || encoded->size() != 1) {
            throw input_error(QStringLiteral("The character %1 cannot be written in code page %2")
                                  .arg(named(c), code_page_name(request.encoding))
                                  .toStdString());
        }
        bytes.push_back(encoded->front());
    }
    check_pattern_length(bytes.size());
    if (request.match_case)
        return byte_pattern::exact(bytes);
    return byte_pattern::ignoring_case(bytes, single_byte_page(request.encoding));
}

Tfind_dialog::Tfind_dialog(QWidget* parent)
    : QDialog(parent),
      pattern_(new QLineEdit(this)),
      text_(new QRadioButton(QStringLiteral("Tekst"), this)),
      hex_(new QRadioButton(QStringLiteral("Hex"), this)),
      encoding_(new QComboBox(this)),
      match_case_(new QCheckBox(QStringLiteral("Razlikuj velika i mala slova"), this)),
      forward_(new QRadioButton(QStringLiteral("Napred"), this)),
      backward_(new QRadioButton(QStringLiteral("Nazad"), this))
{
    setObjectName(QStringLiteral("dialog_trazi"));
    setWindowTitle(QStringLiteral("Trazi"));
    pattern_->setObjectName(QStringLiteral("edit_trazi"));
    encoding_->addItem(QStringLiteral("1250"), int(text_encoding::windows_1250));
    encoding_->addItem(QStringLiteral("1252"), int(text_encoding::windows_1252));
    encoding_->addItem(QStringLiteral("UTF-8"), int(text_encoding::utf8));

    auto* kinds = new QButtonGroup(this);
    kinds->addButton(text_);
    kinds->addButton(hex_);
    auto* directions = new QButtonGroup(this);
    directions->addButton(forward_);
    directions->addButton(backward_);

    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(text_);
    kind_row->addWidget(hex_);
    kind_row->addStretch();
    auto* direction_row = new QHBoxLayout;
    direction_row->addWidget(forward_);
    direction_row->addWidget(backward_);
    direction_row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Trazi"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Trazi:"), pattern_);
    form->addRow(QStringLiteral("Vrsta:"), kind_row);
    form->addRow(QStringLiteral("Kodna strana:"), encoding_);
    form->addRow(QString(), match_case_);
    form->addRow(QStringLiteral("Smer:"), direction_row);
    form->addRow(buttons);
    connect(hex_, &QRadioButton::toggled, this, [this] { follow_kind(); });
    set_request({});
}

void Tfind_dialog::set_request(const find_request& request)
{
    pattern_->setText(request.pattern);
    pattern_->selectAll();
    (request.hex ? hex_ : text_)->setChecked(true);
    encoding_->setCurrentIndex(encoding_->findData(int(request.encoding)));
    match_case_->setChecked(request.match_case);
    (request.direction == search_direction::forward ? forward_ : backward_)->setChecked(true);
    follow_kind();
}

find_request Tfind_dialog::request() const
{
    find_request request;
    request.pattern = pattern_->text();
    request.hex = hex_->isChecked();
    request.encoding = static_cast<text_encoding>(encoding_->currentData().toInt());
    request.match_case = match_case_->isChecked();
    request.direction = forward_->isChecked() ? search_direction::forward : search_direction::backward;
    return request;
}

void Tfind_dialog::follow_kind()
{
    // A hex pattern is bytes: it has no code page and no letter case.
    encoding_->setEnabled(!hex_->isChecked());
    match_case_->setEnabled(!hex_->isChecked());
}

find_dialog_fn set_find_dialog(find_dialog_fn dialog)
{
    return std::exchange(current_find_dialog(), std::move(dialog));
}

std::optional<find_request> ask_find(QWidget* parent, const find_request& last)
{
    if (current_find_dialog())
        return current_find_dialog()(last);
    Tfind_dialog dialog(parent);
    dialog.set_request(last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

go_to_dialog_fn set_go_to_dialog(go_to_dialog_fn dialog)
{
    return std::exchange(current_go_to_dialog(), std::move(dialog));
}

std::optional<QString> ask_go_to(QWidget* parent)
{
    if (current_go_to_dialog())
        return current_go_to_dialog()();
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog_idi_na"));
    dialog.setWindowTitle(QStringLiteral("Idi na"));
    dialog.setLabelText(QStringLiteral("Pozicija (0x.. hex, +/- od kursora):"));
    dialog.setOkButtonText(QStringLiteral("Idi"));
    dialog.setCancelButtonText(QStringLiteral("Odustani"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace vantrel
