#pragma once
// Where a page's bytes stand in the table: 16 rows of 16 cells, rows and columns
// 1 to 16 of the grid (0 and 17 are the ring), byte k of the page at column
// k % 16 + 1, row k / 16 + 1; and the text of a cell past the end of the file.

#include <string_view>

#include "core/file_pages.h"
#include "ui/grid/grid_nav.h"

namespace vantrel {

inline constexpr int page_rows = 16;
inline constexpr int page_cols = 16;
static_assert(page_rows * page_cols == page_size);

// A cell past the end of the file reads "kraj" ("end").
inline constexpr std::string_view end_text = "kraj";

// True for the cells that hold the page's bytes: rows and columns 1 to 16.
[[nodiscard]] constexpr bool is_page_cell(grid_cell cell)
{
    return cell.col >= 1 && cell.col <= page_cols && cell.row >= 1 && cell.row <= page_rows;
}

// The page index (0 to 255) of a page cell, and the cell of a page index.
[[nodiscard]] constexpr int page_index(grid_cell cell)
{
    return (cell.row - 1) * page_cols + (cell.col - 1);
}
[[nodiscard]] constexpr grid_cell page_cell(int index)
{
    return {index % page_cols + 1, index / page_cols + 1};
}

}  // namespace vantrel
