#pragma once
// The table of bytes as assistive technology sees it, through Qt's accessibility
// API: a Table of 16 x 16 children with the role Cell, one a byte of the page,
// whose names say the byte ("A, 65, 0x41, red 3, kolona 5"). The cursor's cell is
// the selected child, and the focused one while the grid has the focus.
//
// The ring (row and column 0 and 17) is left out: table row r and column c
// (from 0) are the grid's row r + 1 and column c + 1. Once a file is open the
// ring has size 0 and holds no byte; before that it shows the row and column
// numbers, but the whole viewer is hidden then, and every cell's name says its
// row and column. A cursor in the ring, there only until the window carries it
// on, has no child to point at.
//
// Nothing here runs while no accessibility client is active: the grid calls
// note_grid_change only when QAccessible::isActive().

#include <QString>
#include <string_view>

class QAccessibleInterface;

namespace vantrel {

class TstringGrid;

// The cell's name: its text as the table draws it (code page 1250), the byte's
// decimal and hexadecimal values, then its row and column in the grid ("red",
// "kolona", 1 to 16). Bytes that draw as a placeholder or as blank space are
// said in words ("kontrolni znak, 10, 0x0A, ..."); "kraj" says "kraj".
[[nodiscard]] QString grid_cell_name(std::string_view text, int row, int col);

// What changed in the grid. The accessible side gathers the changes and tells
// the client once the event that made them is over (a queued call), so that a
// walk through the ring to the next row or page is announced as the one move it
// is, with the cell it ends on: the cells first (a table model reset: each cell
// is a new object then, so no client keeps the old page's names), then the
// cursor's cell as selected and, while the grid has the focus, focused.
enum class grid_change {
    cursor,  // the cursor moved
    cells,   // a cell's text was written
    focus,   // the grid got the keyboard focus
};
// Called by the grid, only while QAccessible::isActive().
void note_grid_change(TstringGrid* grid, grid_change change);

// The grid's accessible interface, for the interface factory.
[[nodiscard]] QAccessibleInterface* make_grid_accessible(TstringGrid* grid);

}  // namespace vantrel
