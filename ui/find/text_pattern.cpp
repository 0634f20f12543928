#include "ui/find/text_pattern.h"

#include <QList>
#include <QStringEncoder>
#include <vector>

#include "core/errors.h"
#include "core/typed_input.h"
#include "core/value_inspector.h"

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
    return QStringLiteral("\"%1\" (%2)")
        .arg(QString::fromUcs4(&character, 1), QString::fromStdString(code_point_text(character)));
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
            throw input_error("Not a character: a lone surrogate (" + code_point_text(c.unicode()) + ")");
    }
    return text.toUcs4();
}

}  // namespace

byte_pattern pattern_of(const find_request& request)
{
    if (request.pattern.isEmpty())
        throw input_error("Nothing to find: the pattern is empty");
    if (request.hex)
        return parse_hex_pattern(request.pattern.toStdString());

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

}  // namespace vantrel
