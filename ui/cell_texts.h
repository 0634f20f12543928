#pragma once
// The cell texts prepared for drawing, so that a repaint only draws: each text's
// layout is made once, in a QStaticText, and drawing a cell takes no heap block.

#include <QFont>
#include <QStaticText>
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid_nav.h"

namespace vantrel {

// What it holds: the 256 one-byte texts (a page of bytes), and the longer texts
// the cells were given (the ring's labels, "kraj"), by their bytes, all in one
// font, code page 1250, placeholders marked for dimmed drawing.
// When it is made again:
// - a font change: the one-byte texts at the next prepare_bytes() (once, however
//   many changes came before it), the longer texts at once;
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
    // Prepares the one-byte texts and the line height, if the start or a font
    // change left them unprepared. Called before drawing.
    void prepare_bytes();
    // Keeps `text` prepared, as a cell now holds it; `held` is every cell's text,
    // this one among them, for when the longer texts are made again.
    void keep(std::string_view text, std::span<const std::string> held);

    // `text` prepared, or nullptr when it is empty or a longer text not kept.
    // One-byte texts are ready after prepare_bytes().
    [[nodiscard]] const prepared_text* find(std::string_view text) const;
    // The font's line height, to centre a text in its cell; set by prepare_bytes().
    [[nodiscard]] int line_height() const { return line_height_; }

private:
    [[nodiscard]] prepared_text prepare(std::string_view text) const;

    QFont font_;
    std::array<prepared_text, 256> byte_texts_;
    bool byte_texts_ready_ = false;  // for font_
    std::map<std::string, prepared_text, std::less<>> long_texts_;
    int line_height_ = 0;
};

}  // namespace vantrel
