/*
 * Keeps the grid's state behind bounds checks: every index goes through checked(), which throws
 * before anything is written, and the texts are stored row by row in one array. The cursor changes
 * in two ways. Writes and keys (set_col, set_row, press_key) move it and then run the click
 * callback. move_cursor only moves it and tells on_moved, which a scroll alone also triggers.
 */
#include "ui/grid/grid_cells.h"

#include <algorithm>
#include <cassert>

#include "core/errors.h"

namespace vantrel {
namespace {

constexpr int default_col_width = 30;
constexpr int default_row_height = 18;

int checked(int index)
{
    // The check comes before any write, so a bad index throws and changes nothing.
    if (index < 0 || index > grid_last)
        throw program_error("Grid index out of range");
    return index;
}

std::size_t cell_index(int col, int row)
{
    // Row by row: column 3 of row 2 is text 2 * 18 + 3 = 39.
    return static_cast<std::size_t>(checked(row)) * grid_size + static_cast<std::size_t>(checked(col));
}

}  // namespace

Tgrid_cells::Tgrid_cells()
{
    col_widths_.fill(default_col_width);
    row_heights_.fill(default_row_height);
}

const std::string& Tgrid_cells::text(int col, int row) const
{
    return texts_[cell_index(col, row)];
}

void Tgrid_cells::set_text(int col, int row, std::string_view text)
{
    texts_[cell_index(col, row)].assign(text);
}

int Tgrid_cells::col_width(int col) const
{
    return col_widths_[checked(col)];
}

int Tgrid_cells::row_height(int row) const
{
    return row_heights_[checked(row)];
}

void Tgrid_cells::set_col_width(int col, int width)
{
    col_widths_[checked(col)] = std::max(width, 0);
}

void Tgrid_cells::set_row_height(int row, int height)
{
    row_heights_[checked(row)] = std::max(height, 0);
}

void Tgrid_cells::set_col(int col)
{
    write_cursor({checked(col), cursor_.row});
}

void Tgrid_cells::set_row(int row)
{
    write_cursor({cursor_.col, checked(row)});
}

void Tgrid_cells::write_cursor(grid_cell to)
{
    // Writing the current cell runs nothing, not even the click callback.
    if (to == cursor_)
        return;
    move_cursor(to);
    run_on_click();
}

bool Tgrid_cells::move_cursor(grid_cell to)
{
    // Entering row 0 scrolls the view back to top_row 0; any other move keeps the view.
    return move_cursor(to, view_after_move(to, view_));
}

bool Tgrid_cells::move_cursor(grid_cell to, grid_view view)
{
    assert(to.col >= 0 && to.col <= grid_last && to.row >= 0 && to.row <= grid_last);
    const grid_cell from = cursor_;
    const grid_view view_from = view_;
    // A scroll with no cursor move still reaches on_moved, so the widget repaints, but it returns
    // false, so no click runs.
    if (to == from && view == view_from)
        return false;
    // The new state is stored before on_moved runs, so the callback reads the new cursor and view.
    cursor_ = to;
    view_ = view;
    if (on_moved_)
        on_moved_(from, view_from);
    return to != from;
}

void Tgrid_cells::press_key(grid_key key)
{
    const grid_move move = grid_navigate(cursor_, key, view_);
    // A key that only scrolls, such as Ctrl+Up, returns false and runs no click.
    if (move_cursor(move.cell, move.view))
        run_on_click();
}

void Tgrid_cells::set_on_click(std::function<void()> on_click)
{
    on_click_ = std::move(on_click);
}

void Tgrid_cells::run_on_click()
{
    if (on_click_)
        on_click_();
}

void Tgrid_cells::set_on_moved(moved_fn on_moved)
{
    on_moved_ = std::move(on_moved);
}

}  // namespace vantrel
