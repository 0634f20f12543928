#pragma once
// The string grid's keyboard rules as a pure function of (cell, key, view), so
// that they can be tested without a window. No Qt here.

namespace vantrel {

inline constexpr int grid_size = 18;  // columns and rows, 0 to 17
inline constexpr int grid_last = grid_size - 1;

struct grid_cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const grid_cell&, const grid_cell&) = default;
};

// The view's scroll state: top_row is 0, or 1 after a Page Down has scrolled the
// view down by one row. It scrolls back when the cursor next enters row 0.
struct grid_view {
    int top_row = 0;
    friend bool operator==(const grid_view&, const grid_view&) = default;
};

enum class grid_key {
    left,
    right,
    up,
    down,
    home,
    end,
    ctrl_left,
    ctrl_right,
    ctrl_home,
    ctrl_end,
    tab,
    backtab,
    page_up,
    page_down,
    ctrl_page_up,
    ctrl_page_down,
    ctrl_up,
    ctrl_down,
};

struct grid_move {
    grid_cell cell;
    grid_view view;
    friend bool operator==(const grid_move&, const grid_move&) = default;
};

// Where `key` takes the cursor from `from` with the view `view`, and the view
// it leaves; the cell is always held within 0 to 17.
[[nodiscard]] grid_move grid_navigate(grid_cell from, grid_key key, grid_view view);

// The view after the cursor has moved to `cell` by any means (row 0 scrolls back).
[[nodiscard]] grid_view view_after_move(grid_cell cell, grid_view view);

}  // namespace vantrel
