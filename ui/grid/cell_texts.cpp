/*
 * Lays out cell texts in the grid's font as QStaticText runs, so that painting only looks them up.
 * The one-byte texts live in two 256-entry tables, one per view, filled lazily by prepare_bytes
 * before a paint. The longer texts live in a map filled by keep as cells are written, and the map
 * is rebuilt from the cells' current texts when it reaches its limit. prepare splits a text into
 * runs of shown and placeholder bytes by the code page 1250 glyphs, so the painter can dim the
 * placeholders.
 */
#include "ui/grid/cell_texts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTransform>
#include <cmath>
#include <cstdint>

#include "core/byte_text.h"
#include "ui/base/byte_glyph.h"

namespace vantrel {

void Tcell_texts::set_font(const QFont& font)
{
    font_ = font;
    // The byte tables are only flagged here, so several font changes before the next paint lay
    // them out once; the longer texts are redone at once because find() hands them out with no
    // prepare step of their own.
    glyphs_.ready = false;
    hex_.ready = false;
    for (auto& [bytes, text] : long_texts_)
        text = prepare(bytes);
}

void Tcell_texts::prepare_bytes(byte_view view)
{
    byte_texts& bytes = bytes_of(view);
    if (bytes.ready)
        return;
    // The line height is set here, with the tables, so after a font change it follows the new font
    // only from the next prepare_bytes.
    line_height_ = QFontMetrics(font_).height();
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        bytes.texts[byte] =
            view == byte_view::hex ? prepare_hex(static_cast<std::uint8_t>(byte)) : prepare(std::string_view(&one, 1));
    }
    bytes.ready = true;
}

void Tcell_texts::keep(std::string_view text, std::span<const std::string> held)
{
    // One-byte texts are always in the tables and an empty text is never drawn, so only texts of
    // two or more bytes go into the map.
    if (text.size() < 2 || long_texts_.find(text) != long_texts_.end())
        return;
    if (long_texts_.size() >= long_text_limit) {
        // At the limit the map is rebuilt from what the cells hold now; the caller writes the cell
        // before calling, so `text` is normally among `held`, and the check below keeps it in any
        // case.
        long_texts_.clear();
        for (const std::string& bytes : held) {
            if (bytes.size() > 1 && long_texts_.find(bytes) == long_texts_.end())
                long_texts_.emplace(bytes, prepare(bytes));
        }
    }
    if (long_texts_.find(text) == long_texts_.end())
        long_texts_.emplace(std::string(text), prepare(text));
}

const Tcell_texts::prepared_text* Tcell_texts::find(std::string_view text, byte_view view) const
{
    if (text.empty())
        return nullptr;
    if (text.size() == 1)
        return &bytes_of(view).texts[static_cast<std::uint8_t>(text.front())];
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
        // Each run's x is rounded on its own while x itself stays fractional, so rounding does not
        // add up along a long text.
        out.runs.push_back({std::move(static_text), static_cast<int>(std::lround(x)), placeholder});
        x += metrics.horizontalAdvance(run);
    }
    // Rounded up, so that the painter's clip test sees the last partial pixel of the text.
    out.width = static_cast<int>(std::ceil(x));
    return out;
}

Tcell_texts::prepared_text Tcell_texts::prepare_hex(std::uint8_t byte) const
{
    // Every byte has its digits: none is a placeholder, none is dimmed.
    const std::string digits = to_hex(byte);
    QStaticText static_text(QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size())));
    static_text.setTextFormat(Qt::PlainText);
    static_text.prepare(QTransform(), font_);
    prepared_text out;
    out.width = static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(static_text.text())));
    out.runs.push_back({std::move(static_text), 0, false});
    return out;
}

}  // namespace vantrel
