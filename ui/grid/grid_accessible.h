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
// The grid tells Qt what changed itself (TstringGrid::announce); this interface
// only answers, and drops the cells it made when the grid says the page's cells
// changed (a table model reset).

#include <QString>
#include <string_view>

class QAccessibleInterface;

namespace vantrel {

class TstringGrid;

// The cell's name: its text as the table draws it (code page 1250), the byte's
// decimal and hexadecimal values, then its row and column in the grid ("red",
// "kolona", 1 to 16). Bytes that draw as a placeholder or as blank space are
// said in words ("kontrolni znak, 10, 0x0A, ..."); "kraj" says "kraj".
// `note`, what the cell's owner adds (TstringGrid::cell_note), is said after the
// cell's own words, before its place ("A, 65, 0x41, razlika, drugi fajl: B, 66,
// 0x42, red 1, kolona 1").
[[nodiscard]] QString grid_cell_name(std::string_view text, int row, int col, const QString& note = {});

// What a cell's text says, as grid_cell_name says it: its byte in words and
// numbers ("A, 65, 0x41"), "kraj", or the text itself as the table draws it.
[[nodiscard]] QString grid_cell_words(std::string_view text);

// The grid's accessible interface, for the interface factory.
[[nodiscard]] QAccessibleInterface* make_grid_accessible(TstringGrid* grid);

}  // namespace vantrel
