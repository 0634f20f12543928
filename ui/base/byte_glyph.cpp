#include "ui/base/byte_glyph.h"

#include <QFontDatabase>
#include <QStringDecoder>
#include <array>

namespace vantrel {
namespace {

// The placeholder for bytes that have no character to show: U+00B7 MIDDLE DOT.
// It lies in Latin-1, so every font carries it, and it is small enough not to be
// read as a letter. Drawn dimmed, it stays apart from byte 0xB7, which both code
// pages decode to the same dot, drawn at full strength.
constexpr char16_t placeholder_char = u'\u00B7';

using glyph_table = std::array<byte_glyph, 256>;

bool is_control(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

glyph_table decode_table(const char* encoding)
{
    glyph_table table;
    for (int byte = 0; byte < 256; ++byte) {
        // A fresh decoder per byte: one byte's error state never leaks into the next.
        QStringDecoder decoder(encoding);
        const char in = static_cast<char>(byte);
        QString text = decoder.decode(QByteArrayView(&in, 1));
        // Undefined bytes come back as U+FFFD, as a C1 control or as an error,
        // depending on the converter's mapping table.
        // A C1 control is never a Windows code page's character: there it means undefined.
        const bool decoded =
            decoder.isValid() && !decoder.hasError() && text.size() == 1 && text.front() != QChar::ReplacementCharacter;
        const char16_t code = decoded ? text.front().unicode() : u'\0';
        std::optional<char16_t> character;
        if (decoded && !(code >= 0x80 && code < 0xA0))
            character = code;
        if (decoded && !is_control(code))
            table[byte] = {std::move(text), false, character};
        else
            table[byte] = {QString(QChar(placeholder_char)), true, character};
    }
    return table;
}

}  // namespace

const byte_glyph& glyph_for(code_page page, std::uint8_t byte)
{
    static const glyph_table cp1250 = decode_table("windows-1250");
    static const glyph_table cp1252 = decode_table("windows-1252");
    return (page == code_page::windows_1250 ? cp1250 : cp1252)[byte];
}

const std::array<char32_t, 256>& code_page_characters(code_page page)
{
    using characters = std::array<char32_t, 256>;
    static const auto table_of = [](code_page of) {
        characters table{};
        for (int b = 0; b < 256; ++b) {
            const std::optional<char16_t> character = glyph_for(of, static_cast<std::uint8_t>(b)).character;
            table[static_cast<std::size_t>(b)] = character ? *character : U'\uFFFD';
        }
        return table;
    };
    static const characters cp1250 = table_of(code_page::windows_1250);
    static const characters cp1252 = table_of(code_page::windows_1252);
    return page == code_page::windows_1250 ? cp1250 : cp1252;
}

QFont viewer_font()
{
    // Asked by family only where it is there: a missing family would be replaced
    // by whatever the font configuration likes, not by the system's own font.
    static const bool installed = QFontDatabase::hasFamily(QString::fromLatin1(viewer_family));
    QFont font =
        installed ? QFont(QString::fromLatin1(viewer_family)) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

}  // namespace vantrel
