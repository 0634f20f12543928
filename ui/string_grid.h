#pragma once
// The table: an 18 x 18 grid of byte texts with a current cell, hidden
// (zero-size) columns and rows, and the key, wheel and mouse rules the window
// relies on. A change of the current cell runs the click callback at once,
// inside the write, so that runs nest.

#include <QWidget>
#include <QStaticText>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "ui/grid_nav.h"

namespace vantrel {

// The cell texts, sizes and cursor: plain state, no drawing.
class Tgrid_cells {
public:
    Tgrid_cells();

    // Text of cell (col, row) as bytes; a never-written cell is empty.
    [[nodiscard]] const std::string& text(int col, int row) const;
    // Cell texts up to 15 bytes are stored without allocating.
    void set_text(int col, int row, std::string_view text);

    [[nodiscard]] int col_width(int col) const { return col_widths_[col]; }
    [[nodiscard]] int row_height(int row) const { return row_heights_[row]; }
    void set_col_width(int col, int width) { col_widths_[col] = width; }
    void set_row_height(int row, int height) { row_heights_[row] = height; }

private:
    std::array<std::string, grid_size * grid_size> texts_;
    std::array<int, grid_size> col_widths_;
    std::array<int, grid_size> row_heights_;
};

class TstringGrid : public QWidget {
    Q_OBJECT
public:
    explicit TstringGrid(QWidget* parent = nullptr);

    // Cell texts (bytes). Out-of-range indexes throw "Grid index out of range".
    [[nodiscard]] const std::string& cell(int col, int row) const;
    void set_cell(int col, int row, std::string_view text);

    [[nodiscard]] int col_width(int col) const;
    [[nodiscard]] int row_height(int row) const;
    void set_col_width(int col, int width);
    void set_row_height(int row, int height);

    // The current cell. A write of another value moves the cursor and runs the
    // click callback before returning (its errors propagate); a write of the
    // current value does nothing; an index outside 0 to 17 throws
    // program_error "Grid index out of range" and the cursor stays.
    [[nodiscard]] int col() const { return cursor_.col; }
    [[nodiscard]] int row() const { return cursor_.row; }
    void set_col(int col);
    void set_row(int row);

    [[nodiscard]] grid_view view() const { return view_; }

    // Runs on every change of the current cell (and at the end of a mouse click).
    void set_on_click(std::function<void()> on_click);

    // The cell under `pos` (widget coordinates), or false outside every cell.
    [[nodiscard]] bool cell_at(QPoint pos, grid_cell& cell) const;
    // The rectangle of a cell's face (without its grid line), widget coordinates.
    [[nodiscard]] QRect cell_rect(grid_cell cell) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace vantrel
