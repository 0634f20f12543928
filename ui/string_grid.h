#pragma once
// The table: an 18 x 18 grid of byte texts with a current cell, hidden
// (zero-size) columns and rows, and the key, wheel and mouse rules the window
// relies on. A change of the current cell runs the click callback at once,
// inside the write, so that runs nest.

#include <QWidget>
#include <QPen>
#include <QStaticText>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid_nav.h"

class QPainter;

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
    void changeEvent(QEvent* event) override;

private:
    // One prepared piece of a cell's text: a run of bytes that are all shown, or
    // all placeholders (drawn dimmed), placed `x` pixels into the text.
    struct text_run {
        QStaticText text;
        int x = 0;
        bool placeholder = false;
    };
    // A cell text prepared for drawing; `width` is the whole text's.
    struct prepared_text {
        std::vector<text_run> runs;
        int width = 0;
    };

    // Where the cells lie along one axis, from the sizes and the first cell shown.
    struct grid_axis {
        std::array<int, grid_size> start{};  // client position of each shown cell's face
        std::array<int, grid_size> size{};   // face sizes; each face is followed by a 1-px line
        int first = 0;                       // first cell shown; those before it are not
        // The cell whose face or following grid line holds `pos`, or -1.
        [[nodiscard]] int at(int pos) const;
        // Just past the last cell's grid line.
        [[nodiscard]] int end() const;
    };
    [[nodiscard]] grid_axis col_axis() const;
    [[nodiscard]] grid_axis row_axis() const;
    [[nodiscard]] QRect client_rect() const;

    // Moves the cursor and the view, repainting what changed; runs nothing.
    void move_cursor(grid_cell to, grid_view view);
    // The same with the view any move leaves (row 0 scrolls it back).
    void move_cursor(grid_cell to);
    // A write of the current cell by the program: moves and runs the callback.
    void write_cursor(grid_cell to);
    void run_on_click();
    void run_on_click_guarded();

    void prepare_byte_texts();
    [[nodiscard]] prepared_text prepare(std::string_view text) const;
    void cache_text(std::string_view text);
    [[nodiscard]] const prepared_text* prepared(std::string_view text) const;
    // The colours and pens of one frame, from the palette.
    struct cell_inks {
        QColor base, highlight;
        QPen text, text_dimmed, highlighted_text, highlighted_dimmed;
    };
    void draw_cell(QPainter& painter, const cell_inks& inks, grid_cell cell, const QRect& face) const;

    // Moves the dragged cursor one cell towards the pointer outside the client area.
    void drag_step();

    Tgrid_cells cells_;
    grid_cell cursor_;
    grid_view view_;
    std::function<void()> on_click_;

    int wheel_rest_ = 0;     // wheel movement not yet used up by full notches
    bool dragging_ = false;  // a left press began on a cell and is held
    QPoint drag_pos_;        // last pointer position while dragging
    QTimer* drag_timer_;     // steps the cursor while the pointer is outside

    // Prepared for drawing: the 256 one-byte texts, and longer texts by their bytes.
    std::array<prepared_text, 256> byte_texts_;
    bool byte_texts_ready_ = false;  // for the current font
    std::map<std::string, prepared_text, std::less<>> long_texts_;
    int line_height_ = 0;  // of the font, to centre a text in its cell
};

}  // namespace vantrel
