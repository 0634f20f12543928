#include "ui/grid/grid_nav.h"

#include <algorithm>

namespace vantrel {
namespace {

int held(int index)
{
    return std::clamp(index, 0, grid_last);
}

// Rows that Page Up and Page Down move by: the rows the view shows from its top
// row on. Scrolling down by one row hides row 0, which shortens the page by one.
int page_height(grid_view view)
{
    return grid_last - view.top_row;
}

grid_cell next_cell(grid_cell cell)
{
    if (cell.col < grid_last)
        return {cell.col + 1, cell.row};
    return {0, cell.row < grid_last ? cell.row + 1 : 0};
}

grid_cell previous_cell(grid_cell cell)
{
    if (cell.col > 0)
        return {cell.col - 1, cell.row};
    return {grid_last, cell.row > 0 ? cell.row - 1 : grid_last};
}

}  // namespace

grid_view view_after_move(grid_cell cell, grid_view view)
{
    if (cell.row == 0)
        return {0};
    return view;
}

grid_move grid_navigate(grid_cell from, grid_key key, grid_view view)
{
    grid_cell to = from;
    switch (key) {
    case grid_key::left: to.col = held(from.col - 1); break;
    case grid_key::right: to.col = held(from.col + 1); break;
    case grid_key::up: to.row = held(from.row - 1); break;
    case grid_key::down: to.row = held(from.row + 1); break;
    // With every column in view, a page to the left or right always reaches
    // the first or last column: the same as Home and End.
    case grid_key::home:
    case grid_key::ctrl_left: to.col = 0; break;
    case grid_key::end:
    case grid_key::ctrl_right: to.col = grid_last; break;
    case grid_key::ctrl_home: to = {0, 0}; break;
    case grid_key::ctrl_end: to = {grid_last, grid_last}; break;
    case grid_key::tab: to = next_cell(from); break;
    case grid_key::backtab: to = previous_cell(from); break;
    case grid_key::page_up: to.row = held(from.row - page_height(view)); break;
    case grid_key::page_down:
        to.row = held(from.row + page_height(view));
        view.top_row = 1;
        break;
    case grid_key::ctrl_page_up: to.row = view.top_row; break;
    case grid_key::ctrl_page_down: to.row = grid_last; break;
    case grid_key::ctrl_up: view.top_row = std::max(view.top_row - 1, 0); break;
    case grid_key::ctrl_down: view.top_row = std::min(view.top_row + 1, 1); break;
    }
    if (to != from)
        view = view_after_move(to, view);
    return {to, view};
}

}  // namespace vantrel
