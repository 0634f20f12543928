/*
 * The string grid widget. Tgrid_cells holds the texts, sizes, cursor and scroll, and Tcell_texts
 * holds the prepared texts. This widget turns Qt's key, wheel and mouse events into moves on them,
 * paints the cells and tells a screen reader what changed. Geometry is worked out on each call
 * from the column and row sizes, with a one-pixel grid line after each cell and rows counted from
 * the view's top row. Cursor moves come back through the on_moved callback, which repaints and
 * queues news for a screen reader; the owner's callbacks run through guarded.
 */
#include "ui/grid/string_grid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <utility>

#include "ui/base/bookmark_colour.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"
#include "ui/grid/page_cells.h"

namespace vantrel {
namespace {

constexpr int layout_frame_width = 2;  // the frame the window's layout gives the grid
constexpr int text_margin = 2;         // between a cell's left edge and its text
constexpr int wheel_notch = 120;       // angleDelta units of one wheel notch
constexpr int drag_interval_ms = 60;
// The opacity of a placeholder's text colour, against both the normal and the highlighted text.
constexpr float placeholder_alpha = 0.45f;
constexpr float mark_alpha = 0.35f;   // how much of its colour a marked cell takes over the base
constexpr int match_frame_width = 2;  // the frame around a match's cells
constexpr int bookmark_frame_width = 2;  // the frame around a mark's stretch of cells

// The grid's keys; everything else goes on to the parent.
std::optional<grid_key> grid_key_for(int key, Qt::KeyboardModifiers modifiers)
{
    // Alt and Meta combinations are left to the parent, whatever the key.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Left: return ctrl ? grid_key::ctrl_left : grid_key::left;
    case Qt::Key_Right: return ctrl ? grid_key::ctrl_right : grid_key::right;
    case Qt::Key_Up: return ctrl ? grid_key::ctrl_up : grid_key::up;
    case Qt::Key_Down: return ctrl ? grid_key::ctrl_down : grid_key::down;
    case Qt::Key_Home: return ctrl ? grid_key::ctrl_home : grid_key::home;
    case Qt::Key_End: return ctrl ? grid_key::ctrl_end : grid_key::end;
    case Qt::Key_PageUp: return ctrl ? grid_key::ctrl_page_up : grid_key::page_up;
    case Qt::Key_PageDown: return ctrl ? grid_key::ctrl_page_down : grid_key::page_down;
    // Ctrl+Tab is left to the parent; Shift+Tab may arrive as Key_Tab with Shift or as
    // Key_Backtab, and both become backtab.
    case Qt::Key_Tab:
        if (ctrl)
            return std::nullopt;
        return (modifiers & Qt::ShiftModifier) ? grid_key::backtab : grid_key::tab;
    case Qt::Key_Backtab:
        if (ctrl)
            return std::nullopt;
        return grid_key::backtab;
    default: return std::nullopt;
    }
}

bool is_tab(const QKeyEvent& key)
{
    // Matches exactly the tab keys that grid_key_for takes, so event() takes no Tab that
    // keyPressEvent would pass on.
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// ---- geometry -----------------------------------------------------------------

int TstringGrid::grid_axis::at(int pos) const
{
    // Returns the index whose span from start to start + size holds pos, so the line after a cell
    // counts as that cell. With widths of 30, column 0 covers 0 to 30 and column 1 covers 31 to
    // 61.
    if (pos < 0)
        return -1;
    for (int i = first; i < grid_size; ++i) {
        if (pos <= start[i] + size[i])
            return i;
    }
    // A position past the last cell's line is on no cell.
    return -1;
}

int TstringGrid::grid_axis::end() const
{
    // The +1 counts the line after the last cell, so the grid lines are filled up to and including
    // it.
    return start[grid_last] + size[grid_last] + 1;
}

TstringGrid::grid_axis TstringGrid::col_axis() const
{
    grid_axis axis;
    int pos = 0;
    for (int c = 0; c < grid_size; ++c) {
        axis.start[c] = pos;
        axis.size[c] = cells_.col_width(c);
        // Each cell is followed by its one-pixel line.
        pos += axis.size[c] + 1;
    }
    return axis;
}

TstringGrid::grid_axis TstringGrid::row_axis() const
{
    grid_axis axis;
    // With top_row 1, row 0 is not laid out and row 1 starts at 0; at() starts from `first`, and
    // cell_rect turns away rows above it.
    axis.first = cells_.view().top_row;
    int pos = 0;
    for (int r = axis.first; r < grid_size; ++r) {
        axis.start[r] = pos;
        axis.size[r] = cells_.row_height(r);
        pos += axis.size[r] + 1;
    }
    return axis;
}

QRect TstringGrid::client_rect() const
{
    // When the widget's frame is thinner than the layout's, the difference is left as a margin, so
    // a frame of 1 gives a margin of 1 on each side.
    const int margin = std::max(layout_frame_width - frameWidth(), 0);
    return contentsRect().adjusted(margin, margin, -margin, -margin);
}

bool TstringGrid::cell_at(QPoint pos, grid_cell& cell) const
{
    const QRect client = client_rect();
    if (!client.contains(pos))
        return false;
    const int col = col_axis().at(pos.x() - client.left());
    const int row = row_axis().at(pos.y() - client.top());
    if (col < 0 || row < 0)
        return false;
    cell = {col, row};
    return true;
}

QRect TstringGrid::cell_rect(grid_cell cell) const
{
    // A cell out of range or scrolled above the view has no rectangle.
    if (cell.col < 0 || cell.col > grid_last || cell.row < cells_.view().top_row || cell.row > grid_last)
        return {};
    const grid_axis cols = col_axis();
    const grid_axis rows = row_axis();
    const QRect client = client_rect();
    return {client.left() + cols.start[cell.col], client.top() + rows.start[cell.row], cols.size[cell.col],
            rows.size[cell.row]};
}

// ---- the widget ---------------------------------------------------------------

TstringGrid::TstringGrid(QWidget* parent) : QFrame(parent), drag_timer_(new QTimer(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(viewer_font());
    texts_.set_font(font());
    // on_moved runs on every cursor move or scroll, whether from writes, keys or the mouse; a
    // scroll alone is not news for a screen reader.
    cells_.set_on_moved([this](grid_cell from, grid_view view_from) {
        repaint_moved(from, view_from);
        if (cells_.cursor() != from)
            note_for_screen_reader(reader_news::cursor);
    });
    drag_timer_->setInterval(drag_interval_ms);
    connect(drag_timer_, &QTimer::timeout, this, [this] { drag_step(); });
}

const std::string& TstringGrid::cell(int col, int row) const
{
    return cells_.text(col, row);
}

void TstringGrid::set_cell(int col, int row, std::string_view text)
{
    cells_.set_text(col, row, text);
    // The text is written before keep(), so that a rebuild of the longer texts finds it among the
    // cells' texts.
    texts_.keep(text, cells_.texts());
    // Only this cell is repainted, and the screen reader is told of changed cells once the event
    // loop turns.
    update(cell_rect({col, row}));
    note_for_screen_reader(reader_news::cells);
}

int TstringGrid::col_width(int col) const
{
    return cells_.col_width(col);
}

int TstringGrid::row_height(int row) const
{
    return cells_.row_height(row);
}

void TstringGrid::set_col_width(int col, int width)
{
    cells_.set_col_width(col, width);
    // Sizes move every cell after this one, so the whole widget is repainted.
    update();
}

void TstringGrid::set_row_height(int row, int height)
{
    cells_.set_row_height(row, height);
    update();
}

void TstringGrid::set_show_hex(bool show_hex)
{
    if (show_hex_ == show_hex)
        return;
    show_hex_ = show_hex;
    update();
}

void TstringGrid::set_col(int col)
{
    cells_.set_col(col);
}

void TstringGrid::set_row(int row)
{
    cells_.set_row(row);
}

void TstringGrid::place_cursor(grid_cell cell)
{
    (void)cells_.text(cell.col, cell.row);  // throws on an index outside the grid
    // Unlike set_col and set_row, this runs no click callback.
    cells_.move_cursor(cell);
}

void TstringGrid::set_on_click(std::function<void()> on_click)
{
    cells_.set_on_click(std::move(on_click));
}

void TstringGrid::set_on_key(key_fn on_key)
{
    on_key_ = std::move(on_key);
}

void TstringGrid::set_on_pointer(pointer_fn on_pointer)
{
    on_pointer_ = std::move(on_pointer);
}

void TstringGrid::set_marks(cell_mark kind, const page_marks& cells)
{
    page_marks& marks = marks_[static_cast<std::size_t>(kind)];
    // Equal marks cause no repaint.
    if (marks == cells)
        return;
    marks = cells;
    update();
}

void TstringGrid::clear_marks(cell_mark kind)
{
    set_marks(kind, {});
}

void TstringGrid::set_mark(int first, int count)
{
    page_marks cells;
    // Clamped to the page: first 250 with count 10 marks bytes 250 to 255.
    const int from = std::clamp(first, 0, page_size);
    const int to = from + std::clamp(count, 0, page_size - from);
    for (int k = from; k < to; ++k)
        cells.set(static_cast<std::size_t>(k));
    set_marks(cell_mark::match, cells);
}

QString TstringGrid::cell_note(grid_cell cell) const
{
    // Only page cells have notes, and none without a cell_note_ callback.
    if (!cell_note_ || !is_page_cell(cell))
        return {};
    return cell_note_(page_index(cell));
}

bool TstringGrid::is_marked(grid_cell cell, cell_mark kind) const
{
    return is_page_cell(cell) &&
           marks_[static_cast<std::size_t>(kind)].test(static_cast<std::size_t>(page_index(cell)));
}

void TstringGrid::repaint_moved(grid_cell from, grid_view view_from)
{
    clear_mark();
    // A scroll shifts every row, so it repaints everything; a plain move repaints only the old and
    // new cursor cells.
    if (cells_.view() != view_from) {
        update();
        return;
    }
    update(cell_rect(from));
    update(cell_rect(cells_.cursor()));
}

void TstringGrid::run_on_click_guarded()
{
    guarded([this] { cells_.run_on_click(); });
}

// ---- events from Qt -----------------------------------------------------------

bool TstringGrid::event(QEvent* event)
{
    // Tab and Shift+Tab move the cell; QWidget would spend them on the focus chain
    // before keyPressEvent saw them.
    if (event->type() == QEvent::KeyPress && is_tab(*static_cast<QKeyEvent*>(event))) {
        // Handled here and reported as used, so the focus chain never sees it.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QFrame::event(event);
}

void TstringGrid::keyPressEvent(QKeyEvent* event)
{
    const std::optional<grid_key> key = grid_key_for(event->key(), event->modifiers());
    if (!key) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // A Shift that already turned Tab into backtab is not also reported to on_key_ as Shift.
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier) && *key != grid_key::backtab;
    guarded([this, pressed = *key, shift] {
        // With on_key_, the owner decides whether and when to move by calling handle; without it,
        // the key moves the cursor at once.
        const std::function<void()> handle = [this, pressed] { cells_.press_key(pressed); };
        if (on_key_)
            on_key_(shift, handle);
        else
            handle();
    });
}

void TstringGrid::wheelEvent(QWheelEvent* event)
{
    // Without the focus, the wheel goes on to the parent.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    // Partial deltas from smooth scrolling add up until they make a notch, so three deltas of 40
    // make one move. A negative delta moves the cursor down a row.
    wheel_rest_ += event->angleDelta().y();
    guarded([this] {
        // Each notch is used up before its write, so that a write that fails
        // does not come back with the next wheel event.
        while (wheel_rest_ <= -wheel_notch) {
            wheel_rest_ += wheel_notch;
            // At the edge a notch is used up with no move, so it cannot build up.
            if (row() < grid_last)
                set_row(row() + 1);
        }
        while (wheel_rest_ >= wheel_notch) {
            wheel_rest_ -= wheel_notch;
            if (row() > 0)
                set_row(row() - 1);
        }
    });
}

void TstringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    grid_cell cell;
    if (!cell_at(pos, cell))
        return;
    // The drag begins only on a cell; a press on a grid line past the cells or on the margin is
    // ignored.
    dragging_ = true;
    drag_pos_ = pos;
    pointer_to(cell, true, event->modifiers().testFlag(Qt::ShiftModifier));
}

void TstringGrid::pointer_to(grid_cell to, bool press, bool shift)
{
    const grid_cell from = cells_.cursor();
    // A press or drag only moves the cursor; the click callback runs at release.
    const bool moved = cells_.move_cursor(to);
    // Drag moves report only when the cursor moved, but a press always reports, even on the
    // current cell.
    if (on_pointer_ && (moved || press))
        guarded([&] { on_pointer_({from, to, press, shift}); });
}

void TstringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    drag_pos_ = event->position().toPoint();
    // Outside the area, the timer steps the cursor toward the pointer every drag_interval_ms, so a
    // held drag keeps moving past the edge.
    if (!client_rect().contains(drag_pos_)) {
        if (!drag_timer_->isActive())
            drag_timer_->start();
        return;
    }
    // Back inside, the pointer's own cell takes over from the timer.
    drag_timer_->stop();
    grid_cell cell;
    if (cell_at(drag_pos_, cell))
        pointer_to(cell, false, false);
}

void TstringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag, such as the one after a double click, runs nothing.
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    drag_timer_->stop();
    run_on_click_guarded();
}

void TstringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    grid_cell cell;
    if (!cell_at(event->position().toPoint(), cell))
        return;
    // The double click itself is the click: it ends the drag its press began, so
    // the release that follows runs nothing.
    dragging_ = false;
    drag_timer_->stop();
    // A move with no click of its own; the click runs just below.
    cells_.move_cursor(cell);
    run_on_click_guarded();
}

void TstringGrid::drag_step()
{
    if (!dragging_) {
        drag_timer_->stop();
        return;
    }
    const QRect client = client_rect();
    grid_cell to = cells_.cursor();
    // A pointer left of and above the area moves the cursor one column left and one row up per
    // tick, stopping at 0.
    if (drag_pos_.x() < client.left())
        to.col = std::max(to.col - 1, 0);
    else if (drag_pos_.x() > client.right())
        to.col = std::min(to.col + 1, grid_last);
    if (drag_pos_.y() < client.top())
        to.row = std::max(to.row - 1, 0);
    else if (drag_pos_.y() > client.bottom())
        to.row = std::min(to.row + 1, grid_last);
    pointer_to(to, false, false);
}

// The current cell is drawn as selected whether or not the grid has the focus,
// so gaining or losing it changes nothing on screen and runs nothing; only a
// screen reader is told which cell the focus came to.
void TstringGrid::focusInEvent(QFocusEvent*)
{
    note_for_screen_reader(reader_news::focus);
}

void TstringGrid::note_for_screen_reader(reader_news news)
{
    // With no active accessibility client, nothing is recorded or queued.
    if (!QAccessible::isActive())
        return;
    if (news == reader_news::cells)
        cells_changed_ = true;
    else if (news == reader_news::focus)
        focus_gained_ = true;
    // Several changes in one turn of the event loop are told once: only the first queues
    // tell_screen_reader, which reads the flags when it runs.
    if (!std::exchange(telling_queued_, true))
        QMetaObject::invokeMethod(
            this, [this] { tell_screen_reader(); }, Qt::QueuedConnection);
}

void TstringGrid::tell_screen_reader()
{
    const bool cells_changed = std::exchange(cells_changed_, false);
    const bool focus_gained = std::exchange(focus_gained_, false);
    telling_queued_ = false;
    // The told cursor is forgotten, so once a client comes, the cursor is told as moved.
    if (!QAccessible::isActive()) {
        told_cursor_.reset();
        return;
    }
    const auto send = [this](QAccessible::Event type, grid_cell cell) {
        QAccessibleEvent event(this, type);
        event.setChild(page_index(cell));
        QAccessible::updateAccessibility(&event);
    };
    if (cells_changed) {
        // Each cell is a new object then, so that no client keeps the old page's names.
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        reset.setFirstRow(0);
        reset.setFirstColumn(0);
        reset.setLastRow(page_rows - 1);
        reset.setLastColumn(page_cols - 1);
        QAccessible::updateAccessibility(&reset);
    }
    const grid_cell cursor = cells_.cursor();
    // An empty told_cursor_ differs from any cell, so the first telling counts as a move.
    const bool moved = told_cursor_ != cursor;
    // The cell left behind is the same object only while the page's cells are.
    if (moved && !cells_changed && told_cursor_)
        send(QAccessible::SelectionRemove, *told_cursor_);
    told_cursor_.reset();
    // A cursor on the ring has no child, so nothing more is told and the next page cell counts as
    // a move.
    if (!is_page_cell(cursor))
        return;
    told_cursor_ = cursor;
    if (moved || cells_changed)
        send(QAccessible::Selection, cursor);
    // Focus is claimed only while the grid has it, for a move, a new page or a regained focus.
    if (hasFocus() && (moved || cells_changed || focus_gained))
        send(QAccessible::Focus, cursor);
}

// Does nothing: losing the focus changes nothing on screen and nothing is told.
void TstringGrid::focusOutEvent(QFocusEvent*)
{}

void TstringGrid::changeEvent(QEvent* event)
{
    // The texts are prepared again in the new font before the repaint.
    if (event->type() == QEvent::FontChange) {
        texts_.set_font(font());
        update();
    }
    QFrame::changeEvent(event);
}

// ---- painting -----------------------------------------------------------------

void TstringGrid::draw_cell(QPainter& painter, const cell_inks& inks, grid_cell cell, const QRect& face,
                            const QRect& client) const
{
    const bool current = cell == cells_.cursor();
    // A face reaching past the client area (cells larger than the widget) ends at its edge.
    const QRect shown = face & client;
    // Fill priority: cursor, then difference, then selection, then base.
    const QColor& fill = current                                  ? inks.highlight
                         : is_marked(cell, cell_mark::difference) ? inks.difference
                         : is_marked(cell, cell_mark::selection)  ? inks.selection
                                                                  : inks.base;
    painter.fillRect(shown, fill);
    if (is_marked(cell, cell_mark::match)) {
        painter.setPen(inks.match);
        // Inset by one pixel, so the two-pixel pen lies inside the face.
        painter.drawRect(shown.adjusted(1, 1, -1, -1));
    }
    if (is_marked(cell, cell_mark::bookmark))
        draw_bookmark_edges(painter, inks.bookmark, cell, shown);
    // Only cells off the ring show hex; the ring's labels always draw as glyphs.
    const bool byte_cell = cell.col > 0 && cell.col < grid_last && cell.row > 0 && cell.row < grid_last;
    const byte_view view = show_hex_ && byte_cell ? byte_view::hex : byte_view::glyphs;
    const Tcell_texts::prepared_text* text = texts_.find(cells_.text(cell.col, cell.row), view);
    // An empty text, or a longer one that was never kept, leaves only the fill.
    if (!text)
        return;
    const int line_height = texts_.line_height();
    // Clipping is set only when needed: a face cut by the client area, a text wider than the room
    // after the margin, or a line taller than the cell.
    const bool clip = shown != face || text->width > face.width() - text_margin || line_height > face.height();
    if (clip)
        painter.setClipRect(shown);
    const QPoint origin(face.left() + text_margin, face.top() + (face.height() - line_height) / 2);
    for (const Tcell_texts::text_run& run : text->runs) {
        if (run.placeholder)
            painter.setPen(current ? inks.highlighted_dimmed : inks.text_dimmed);
        else
            painter.setPen(current ? inks.highlighted_text : inks.text);
        painter.drawStaticText(origin + QPoint(run.x, 0), run.text);
    }
    if (clip)
        painter.setClipping(false);
}

void TstringGrid::draw_bookmark_edges(QPainter& painter, const QPen& pen, grid_cell cell, const QRect& face) const
{
    // An edge is drawn where the neighbour across it is not marked: the frame
    // goes round a stretch of marked cells, not round each of them.
    const auto marked = [this](int col, int row) { return is_marked({col, row}, cell_mark::bookmark); };
    painter.setPen(pen);
    // Inset by half the pen width, so the whole dashed line falls inside the face.
    const double half = bookmark_frame_width / 2.0;
    const QRectF edge = QRectF(face).adjusted(half, half, -half, -half);
    // is_marked is false off the page, so a stretch that ends at the ring gets an edge there.
    if (!marked(cell.col, cell.row - 1))
        painter.drawLine(edge.topLeft(), edge.topRight());
    if (!marked(cell.col, cell.row + 1))
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    if (!marked(cell.col - 1, cell.row))
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
    if (!marked(cell.col + 1, cell.row))
        painter.drawLine(edge.topRight(), edge.bottomRight());
}

void TstringGrid::draw_cells(QPainter& painter, const QRect& client, const QRect& area) const
{
    const grid_axis cols = col_axis();
    const grid_axis rows = row_axis();
    // Pens made once a frame: a pen made from a colour allocates.
    const QPalette& colours = palette();
    QColor text_dimmed = colours.color(QPalette::Text);
    text_dimmed.setAlphaF(placeholder_alpha);
    QColor highlighted_dimmed = colours.color(QPalette::HighlightedText);
    highlighted_dimmed.setAlphaF(placeholder_alpha);
    // The marks' colours, of the palette, apart from the cursor's full highlight
    // and from each other.
    const QColor base = colours.color(QPalette::Base);
    const auto over_base = [&base](const QColor& ink) {
        // Each mark colour lies mark_alpha of the way from the base to its palette colour: a base
        // of 1.0 and an ink of 0.0 give 0.65.
        return QColor::fromRgbF(base.redF() + (ink.redF() - base.redF()) * mark_alpha,
                                base.greenF() + (ink.greenF() - base.greenF()) * mark_alpha,
                                base.blueF() + (ink.blueF() - base.blueF()) * mark_alpha);
    };
    QPen match(colours.color(QPalette::Link), match_frame_width);
    match.setJoinStyle(Qt::MiterJoin);
    QPen bookmark(bookmark_colour(), bookmark_frame_width, Qt::DashLine, Qt::FlatCap);
    const cell_inks inks{base,
                         colours.color(QPalette::Highlight),
                         over_base(colours.color(QPalette::Highlight)),
                         over_base(colours.color(QPalette::LinkVisited)),
                         match,
                         bookmark,
                         QPen(colours.color(QPalette::Text)),
                         QPen(text_dimmed),
                         QPen(colours.color(QPalette::HighlightedText)),
                         QPen(highlighted_dimmed)};
    // The grid lines are what the cell faces leave uncovered.
    const QRect lines = QRect(client.left(), client.top(), cols.end(), rows.end()) & area;
    // The grid lines are painted only up to the last cell's line; the rest keeps the base fill.
    painter.fillRect(lines, colours.color(QPalette::Mid));
    for (int c = cols.first; c < grid_size; ++c) {
        const int x = client.left() + cols.start[c];
        // Columns beyond the area end the loop; hidden columns and those left of the area are
        // skipped.
        if (x > area.right())
            break;
        if (cols.size[c] == 0 || x + cols.size[c] <= area.left())
            continue;
        for (int r = rows.first; r < grid_size; ++r) {
            const int y = client.top() + rows.start[r];
            if (y > area.bottom())
                break;
            if (rows.size[r] == 0 || y + rows.size[r] <= area.top())
                continue;
            draw_cell(painter, inks, {c, r}, QRect(x, y, cols.size[c], rows.size[r]), client);
        }
    }
}

void TstringGrid::paintEvent(QPaintEvent* event)
{
    // The tables are filled before painting; the hex table only once hex is shown.
    texts_.prepare_bytes(byte_view::glyphs);
    if (show_hex_)
        texts_.prepare_bytes(byte_view::hex);
    QPainter painter(this);
    const QRect client = client_rect();
    const QRect dirty = event->rect();
    // Behind the cells, and in the margin inside a frame thinner than the layout's.
    painter.fillRect(dirty, palette().color(QPalette::Base));
    const QRect area = client & dirty;
    if (!area.isEmpty())
        draw_cells(painter, client, area);
    // The frame is drawn only when the dirty area reaches outside the client area.
    if (!client.contains(dirty))
        drawFrame(&painter);
}

}  // namespace vantrel
