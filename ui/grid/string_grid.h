#pragma once
// The table: an 18 x 18 grid of byte texts with a current cell, hidden
// (zero-size) columns and rows, and the key, wheel and mouse rules the window
// relies on. A change of the current cell runs the click callback at once,
// inside the write, so that runs nest.
//
// The ring: row and column 0 and 17 around the 16 x 16 byte cells, hidden (size 0)
// once a file is open; the window carries a cursor entering it to the next row or page.
//
// Three pieces: the state and the write rules (Tgrid_cells, with the key rules of
// grid_nav), the texts prepared for drawing (Tcell_texts), and this widget, which
// only translates Qt's events and paints, and tells a screen reader what changed
// (grid_accessible answers the reader's questions; the widget never calls it).

#include <QFrame>
#include <QPen>
#include <QTimer>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/grid/cell_texts.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/grid_nav.h"
#include "ui/grid/page_cells.h"

class QPainter;

namespace vantrel {

class TstringGrid : public QFrame {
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
    [[nodiscard]] int col() const { return cells_.cursor().col; }
    [[nodiscard]] int row() const { return cells_.cursor().row; }
    void set_col(int col);
    void set_row(int row);
    // Puts the cursor on `cell` without running the click callback, as a mouse
    // press does: for bringing back a view that was saved. The index is checked.
    void place_cursor(grid_cell cell);

    [[nodiscard]] grid_view view() const { return cells_.view(); }

    // Marks on the page's cells (rows and columns 1 to 16, by page index), each
    // kind drawn its own way from the palette, apart from the cursor's highlight:
    // - match: the bytes of a find's match or of a run of differences, framed;
    //   any move of the cursor takes these away;
    // - selection: the selected bytes, in the highlight's colour lightened;
    // - difference: the bytes that differ from the compared file, in the visited
    //   link's colour lightened (over a selection's where both hold);
    // - bookmark: the bytes of the marks the user keeps ("Oznake"), one frame
    //   around each stretch of them in bookmark_colour, dashed, on the cells'
    //   outer edges, so that a match's frame inside the cells still shows.
    // A kind's marks stay until they are set again or cleared.
    enum class cell_mark {
        match,
        selection,
        difference,
        bookmark,
    };
    using page_marks = std::bitset<page_size>;
    void set_marks(cell_mark kind, const page_marks& cells);
    void clear_marks(cell_mark kind);
    [[nodiscard]] bool is_marked(grid_cell cell, cell_mark kind = cell_mark::match) const;

    // The match marks: `count` cells from page index `first` (0 to 255, row by row).
    void set_mark(int first, int count);
    void clear_mark() { clear_marks(cell_mark::match); }

    // What a screen reader is told of a page cell besides its byte, by page index,
    // from whoever marks it (the comparison: the other file's byte); empty:
    // nothing. notes_changed() has the cells told again.
    using cell_note_fn = std::function<QString(int index)>;
    void set_cell_note(cell_note_fn note) { cell_note_ = std::move(note); }
    void notes_changed() { note_for_screen_reader(reader_news::cells); }
    [[nodiscard]] QString cell_note(grid_cell cell) const;

    // The hex view: the one-byte texts of the 16 x 16 byte cells drawn as their
    // two capital hex digits instead of their characters. Only the drawing
    // changes: the cells keep their texts, and the ring and the longer texts
    // ("kraj") are drawn as they are in both views. Off at the start.
    [[nodiscard]] bool show_hex() const { return show_hex_; }
    void set_show_hex(bool show_hex);

    // Runs on every change of the current cell (and at the end of a mouse click).
    void set_on_click(std::function<void()> on_click);

    // Runs around the whole handling of each of the table's keys: `handle` makes
    // the key's move and runs every click it causes, nested runs included, and
    // throws what they throw. `shift` tells that Shift was held with the key; never
    // for Shift+Tab, which is a key of its own. Without it, the key is handled alone.
    using key_fn = std::function<void(bool shift, const std::function<void()>& handle)>;
    void set_on_key(key_fn on_key);

    // Told after each move of the cursor by the left button, before the click that
    // ends it runs: at the press (`press`), with `shift` telling that Shift was
    // held, and at each later move of the drag. `from` is the cell the cursor left,
    // `to` the one it stands on.
    struct pointer_move {
        grid_cell from;
        grid_cell to;
        bool press = false;
        bool shift = false;
    };
    using pointer_fn = std::function<void(const pointer_move&)>;
    void set_on_pointer(pointer_fn on_pointer);

    // Where the cells are drawn and hit: inside the frame, and 2 pixels in at
    // least, the frame the window's layout was made for. A style that draws a
    // thinner frame (Fusion draws 1 pixel) leaves the rest as a margin, so that at
    // 502 x 310 the cells fill the client area exactly and the ring's zero-size
    // cells lie on its outermost pixel lines.
    [[nodiscard]] QRect client_rect() const;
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

    // Repaints what a move of the cursor or a scroll of the view changed.
    void repaint_moved(grid_cell from, grid_view view_from);
    void run_on_click_guarded();

    // The colours and pens of one frame, from the palette.
    struct cell_inks {
        QColor base, highlight, selection, difference;
        QPen match, bookmark, text, text_dimmed, highlighted_text, highlighted_dimmed;
    };
    // Draws the grid lines and the cells within `area`, a part of the client area.
    void draw_cells(QPainter& painter, const QRect& client, const QRect& area) const;
    void draw_cell(QPainter& painter, const cell_inks& inks, grid_cell cell, const QRect& face,
                   const QRect& client) const;
    // The edges of a marked cell's face that border no other marked cell.
    void draw_bookmark_edges(QPainter& painter, const QPen& pen, grid_cell cell, const QRect& face) const;

    // Moves the dragged cursor one cell towards the pointer outside the client area.
    void drag_step();
    // A move of the cursor by the left button to `to`, told to on_pointer_.
    void pointer_to(grid_cell to, bool press, bool shift);

    // What a screen reader is told, gathered while an event runs and told once it
    // is over (a queued call), so that a walk through the ring to the next row or
    // page is told as the one move it is, with the cell it ends on: the cells first
    // (a table model reset), then the cursor's cell as selected and, while the
    // grid has the focus, focused. Nothing is gathered while no reader listens.
    enum class reader_news {
        cursor,  // the cursor moved
        cells,   // a cell's text was written
        focus,   // the grid got the keyboard focus
    };
    void note_for_screen_reader(reader_news news);
    void tell_screen_reader();

    Tgrid_cells cells_;
    Tcell_texts texts_;
    std::array<page_marks, 4> marks_{};  // by cell_mark
    cell_note_fn cell_note_;

    bool show_hex_ = false;
    int wheel_rest_ = 0;     // wheel movement not yet used up by full notches
    bool dragging_ = false;  // a left press began on a cell and is held
    QPoint drag_pos_;        // last pointer position while dragging
    QTimer* drag_timer_;     // steps the cursor while the pointer is outside
    key_fn on_key_;
    pointer_fn on_pointer_;

    bool telling_queued_ = false;
    bool cells_changed_ = false;
    bool focus_gained_ = false;
    std::optional<grid_cell> told_cursor_;  // the cell the reader was last told is current
};

}  // namespace vantrel
