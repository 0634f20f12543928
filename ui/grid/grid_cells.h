#pragma once
// The string grid's state and the rules of a write of its current cell, as a
// plain class: no Qt, no drawing, testable without a window.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/grid/grid_nav.h"

namespace vantrel {

// The cell texts and sizes, the current cell (the cursor) and the view's scroll
// state. Every index outside 0 to 17 throws program_error "Grid index out of
// range" and changes nothing.
class Tgrid_cells {
public:
    Tgrid_cells();

    // Text of cell (col, row) as bytes; a never-written cell is empty.
    [[nodiscard]] const std::string& text(int col, int row) const;
    // With libstdc++ (g++, which Vantrel is built with) a text of up to 15 bytes
    // lives inside its std::string, so the window's texts (one byte, "kraj", the
    // ring's labels) are written without a heap block; bench_vantrel's walk counts it.
    void set_text(int col, int row, std::string_view text);
    // Every cell's text, row by row from row 0.
    [[nodiscard]] std::span<const std::string> texts() const { return texts_; }

    // Sizes in pixels; 0 hides a column or row. A negative size is taken as 0.
    [[nodiscard]] int col_width(int col) const;
    [[nodiscard]] int row_height(int row) const;
    void set_col_width(int col, int width);
    void set_row_height(int row, int height);

    [[nodiscard]] grid_cell cursor() const { return cursor_; }
    [[nodiscard]] grid_view view() const { return view_; }

    // The program's writes of the current cell. A write of another value moves
    // the cursor and runs the click callback before returning (its errors
    // propagate, and the cursor stays where the callback's own writes left it);
    // a write of the current value does nothing; an index outside 0 to 17 throws
    // and the cursor stays. Entering row 0 scrolls the view back.
    void set_col(int col);
    void set_row(int row);

    // The user's moves, which run nothing themselves: the cursor goes to `to`
    // (within 0 to 17) and the view to `view`, or to the view any move leaves.
    // True when the cursor moved.
    bool move_cursor(grid_cell to, grid_view view);
    bool move_cursor(grid_cell to);
    // A key's move by grid_navigate; runs the click callback when the cursor moved.
    void press_key(grid_key key);

    // The click callback: runs on every change of the current cell by a write or
    // a key, and when the widget says a mouse click ended.
    void set_on_click(std::function<void()> on_click);
    void run_on_click();

    // Told at once of every move of the cursor or scroll of the view, before the
    // click callback runs, with the cell and view before it (the widget repaints
    // from it).
    using moved_fn = std::function<void(grid_cell from, grid_view view_from)>;
    void set_on_moved(moved_fn on_moved);

private:
    void write_cursor(grid_cell to);

    std::array<std::string, grid_size * grid_size> texts_;
    std::array<int, grid_size> col_widths_;
    std::array<int, grid_size> row_heights_;
    grid_cell cursor_;
    grid_view view_;
    std::function<void()> on_click_;
    moved_fn on_moved_;
};

}  // namespace vantrel
