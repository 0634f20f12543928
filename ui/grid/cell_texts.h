#pragma once
// The cell texts prepared for drawing, so that a repaint only draws: each text's
// layout is made once, in a QStaticText, and drawing a cell takes no heap block.

#include <QFont>
#include <QStaticText>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid/grid_nav.h"

namespace vantrel {

// What a one-byte text is drawn as: its character, or its two capital hex digits.
enum class byte_view {
    glyphs,
    hex
};

// What it holds: the 256 one-byte texts (a page of bytes) in each byte_view, and
// the longer texts the cells were given (the ring's labels, "kraj"), by their
// bytes, all in one font, code page 1250, placeholders marked for dimmed drawing.
// When it is made again:
// - a font change: the one-byte texts of a view at its next prepare_bytes() (once,
//   however many changes came before it), the longer texts at once;
// - a longer text kept when long_text_limit distinct ones are already held: all
//   are dropped and those the cells hold now are prepared again, so that texts
//   written long ago and overwritten since do not pile up.
// A kept text is therefore found from the moment it is kept for as long as a
// cell holds it.
class Tcell_texts {
public:
    // One prepared piece of a text: a run of bytes that are all shown, or all
    // placeholders (drawn dimmed), placed `x` pixels into the text.
    struct text_run {
        QStaticText text;
        int x = 0;
        bool placeholder = false;
    };
    // A text prepared for drawing; `width` is the whole text's.
    struct prepared_text {
        std::vector<text_run> runs;
        int width = 0;
    };

    // Distinct longer texts held before they are made again from the cells: room
    // for a grid full of distinct texts twice over.
    static constexpr std::size_t long_text_limit = 2 * grid_size * grid_size;

    // Prepares everything again in `font` (see above for when).
    void set_font(const QFont& font);
    // Prepares the line height and the one-byte texts of `view`, if the start or a
    // font change left them unprepared. Called before drawing.
    void prepare_bytes(byte_view view = byte_view::glyphs);
    // Keeps `text` prepared, as a cell now holds it; `held` is every cell's text,
    // this one among them, for when the longer texts are made again.
    void keep(std::string_view text, std::span<const std::string> held);

    // `text` prepared, or nullptr when it is empty or a longer text not kept; a
    // one-byte text as `view` draws it (longer texts look the same in both views).
    // One-byte texts are ready after prepare_bytes(view).
    [[nodiscard]] const prepared_text* find(std::string_view text, byte_view view = byte_view::glyphs) const;
    // The font's line height, to centre a text in its cell; set by prepare_bytes().
    [[nodiscard]] int line_height() const { return line_height_; }

private:
    // One-byte texts of a view, each as it is drawn in that view.
    struct byte_texts {
        std::array<prepared_text, 256> texts;
        bool ready = false;  // for font_
    };

    [[nodiscard]] prepared_text prepare(std::string_view text) const;
    [[nodiscard]] prepared_text prepare_hex(std::uint8_t byte) const;
    [[nodiscard]] byte_texts& bytes_of(byte_view view) { return view == byte_view::hex ? hex_ : glyphs_; }
    [[nodiscard]] const byte_texts& bytes_of(byte_view view) const { return view == byte_view::hex ? hex_ : glyphs_; }

    QFont font_;
    byte_texts glyphs_;
    byte_texts hex_;
    std::map<std::string, prepared_text, std::less<>> long_texts_;
    int line_height_ = 0;
};

}  // namespace vantrel
