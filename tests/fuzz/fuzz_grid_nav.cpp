// Fuzzes the grid's key rules: any cell, any key, any view, and any run of keys
// from there must leave the cursor within 0 to 17 and the view's top row 0 or 1.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/grid_nav.h"

using vantrel::grid_cell;
using vantrel::grid_key;
using vantrel::grid_move;
using vantrel::grid_navigate;
using vantrel::grid_view;

namespace {

constexpr int key_count = static_cast<int>(grid_key::ctrl_down) + 1;

bool in_grid(grid_cell cell)
{
    return cell.col >= 0 && cell.col <= vantrel::grid_last && cell.row >= 0 && cell.row <= vantrel::grid_last;
}

bool in_view(grid_view view)
{
    return view.top_row == 0 || view.top_row == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    grid_cell cell{data[0] % vantrel::grid_size, data[1] % vantrel::grid_size};
    grid_view view{data[2] % 2};
    for (std::size_t i = 3; i < size; ++i) {
        const auto key = static_cast<grid_key>(data[i] % key_count);
        const grid_move move = grid_navigate(cell, key, view);
        if (!in_grid(move.cell) || !in_view(move.view))
            std::abort();
        // Entering row 0 always shows it again.
        if (move.cell != cell && move.cell.row == 0 && move.view.top_row != 0)
            std::abort();
        // Ctrl+Up and Ctrl+Down only scroll; an arrow moves one cell at most.
        if ((key == grid_key::ctrl_up || key == grid_key::ctrl_down) && move.cell != cell)
            std::abort();
        const bool arrow =
            key == grid_key::left || key == grid_key::right || key == grid_key::up || key == grid_key::down;
        if (arrow && std::abs(move.cell.col - cell.col) + std::abs(move.cell.row - cell.row) > 1)
            std::abort();
        cell = move.cell;
        view = move.view;
    }
    return 0;
}
