/*
 * Prepares the cell texts for drawing under one font. prepare() splits a byte string into runs
 * whose bytes are either all shown or all placeholders under code page 1250, lays each run out
 * once in a QStaticText, and records each run's x offset and the whole width. The 256 one-byte
 * texts sit in a fixed array that prepare_bytes() fills lazily; longer texts sit in a map that
 * keep() fills. set_font() re-prepares the map at once but only flags the array, so
 * prepare_bytes() must run before find() is used for single bytes.
 */
#include "ui/cell_texts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTransform>
#include <cmath>
#include <cstdint>

#include "ui/byte_glyph.h"

namespace vantrel {

void Tcell_texts::set_font(const QFont& font)
{
    font_ = font;
    // Only flagged here, so several font changes before the next prepare_bytes() rebuild the 256
    // texts once.
    byte_texts_ready_ = false;
    for (auto& [bytes, text] : long_texts_)
        text = prepare(bytes);
}

void Tcell_texts::prepare_bytes()
{
    if (byte_texts_ready_)
        return;
    line_height_ = QFontMetrics(font_).height();
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        byte_texts_[byte] = prepare(std::string_view(&one, 1));
    }
    byte_texts_ready_ = true;
}

void Tcell_texts::keep(std::string_view text, std::span<const std::string> held)
{
    // Empty and one-byte texts are never stored here, since find() answers those from the array or
    // with nullptr.
    if (text.size() < 2 || long_texts_.find(text) != long_texts_.end())
        return;
    // At the limit, everything is dropped and only the texts the cells hold now are rebuilt, so
    // the map cannot grow past what the grid uses.
    if (long_texts_.size() >= long_text_limit) {
        long_texts_.clear();
        for (const std::string& bytes : held) {
            if (bytes.size() > 1 && long_texts_.find(bytes) == long_texts_.end())
                long_texts_.emplace(bytes, prepare(bytes));
        }
    }
    // Checked again because `held` already contains `text`, which the rebuild may have prepared.
    if (long_texts_.find(text) == long_texts_.end())
        long_texts_.emplace(std::string(text), prepare(text));
}

const Tcell_texts::prepared_text* Tcell_texts::find(std::string_view text) const
{
    if (text.empty())
        return nullptr;
    // Casting to uint8_t makes bytes 0x80 to 0xFF index 128 to 255 rather than going negative.
    if (text.size() == 1)
        return &byte_texts_[static_cast<std::uint8_t>(text.front())];
    const auto found = long_texts_.find(text);
    return found == long_texts_.end() ? nullptr : &found->second;
}

Tcell_texts::prepared_text Tcell_texts::prepare(std::string_view text) const
{
    const QFontMetricsF metrics(font_);
    prepared_text out;
    qreal x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of bytes that are all shown, or all placeholders.
        const bool placeholder = glyph_for(code_page::windows_1250, static_cast<std::uint8_t>(text[i])).placeholder;
        QString run;
        for (; i < text.size(); ++i) {
            const byte_glyph& glyph = glyph_for(code_page::windows_1250, static_cast<std::uint8_t>(text[i]));
            if (glyph.placeholder != placeholder)
                break;
            run += glyph.text;
        }
        QStaticText static_text(run);
        static_text.setTextFormat(Qt::PlainText);
        static_text.prepare(QTransform(), font_);
        // Offsets are rounded per run while x keeps fractions: advances of 10.4 and 7.3 place the
        // second run at 10, and the width is ceil(17.7) = 18.
        out.runs.push_back({std::move(static_text), static_cast<int>(std::lround(x)), placeholder});
        x += metrics.horizontalAdvance(run);
    }
    out.width = static_cast<int>(std::ceil(x));
    return out;
}

}  // namespace vantrel
