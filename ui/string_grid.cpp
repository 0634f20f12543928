/*
 * Implements a square grid widget of byte texts with a current cell. Tgrid_cells holds the texts
 * and sizes. TstringGrid lays out each axis on demand to map pixels to cells, keeps the cursor and
 * the view (the first row shown), and turns keys, wheel and mouse into cursor moves. A program
 * write of the cursor runs the click callback directly; a user move that changes the cell, and the
 * end of every mouse click, run it through guarded. For painting, each text is prepared once per
 * font: the 256 one-byte texts lazily, and longer texts in a bounded map filled by set_cell.
 */
#include "ui/string_grid.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <qdrawutil.h>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/errors.h"
#include "ui/byte_glyph.h"
#include "ui/error_box.h"

namespace vantrel {
namespace {

constexpr int default_col_width = 30;
constexpr int default_row_height = 18;
constexpr int frame_width = 2;    // the sunken frame around the client area
constexpr int text_margin = 2;    // between a cell's left edge and its text
constexpr int wheel_notch = 120;  // angleDelta units of one wheel notch
constexpr int drag_interval_ms = 60;
// Distinct longer texts kept prepared before the cache is rebuilt from the cells.
constexpr std::size_t long_text_limit = 2 * grid_size * grid_size;
// The alpha given to the text colours when drawing placeholder runs.
constexpr float placeholder_alpha = 0.45f;

// One check serves columns and rows alike, since both run from 0 to grid_last.
void check_index(int index)
{
    if (index < 0 || index > grid_last)
        throw program_error("Grid index out of range");
}

// The grid's keys; everything else goes on to the parent.
std::optional<grid_key> grid_key_for(int key, Qt::KeyboardModifiers modifiers)
{
    // Alt and Meta combinations never become grid keys, so they reach the parent.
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
    // Shift+Tab can arrive as Key_Tab with Shift or as Key_Backtab; both give backtab. Ctrl+Tab is
    // left to the parent.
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
    // Shift is allowed here, matching grid_key_for, which maps Tab and Backtab when Ctrl, Alt and
    // Meta are absent.
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

std::size_t cell_index(int col, int row)
{
    // Row-major: row 2, column 3 lands at 2 * grid_size + 3.
    return static_cast<std::size_t>(row) * grid_size + static_cast<std::size_t>(col);
}

}  // namespace

// ---- cell state ---------------------------------------------------------------

Tgrid_cells::Tgrid_cells()
{
    // Every cell starts at 30 x 18 px.
    col_widths_.fill(default_col_width);
    row_heights_.fill(default_row_height);
}

const std::string& Tgrid_cells::text(int col, int row) const
{
    return texts_[cell_index(col, row)];
}

void Tgrid_cells::set_text(int col, int row, std::string_view text)
{
    texts_[cell_index(col, row)].assign(text);
}

// ---- geometry -----------------------------------------------------------------

int TstringGrid::grid_axis::at(int pos) const
{
    if (pos < 0)
        return -1;
    // Cells before `first` (rows scrolled off the top) are never hit.
    for (int i = first; i < grid_size; ++i) {
        // The `<=` gives the 1-px line after a face to that cell. With 30-px columns, pos 30 is
        // column 0's line and pos 31 starts column 1. A zero-size cell still owns its line pixel.
        if (pos <= start[i] + size[i])
            return i;
    }
    // Past the last cell's line.
    return -1;
}

int TstringGrid::grid_axis::end() const
{
    // With every column at the default 30, each takes 31 px, so the end is grid_size * 31.
    return start[grid_last] + size[grid_last] + 1;
}

TstringGrid::grid_axis TstringGrid::col_axis() const
{
    // Columns never scroll, so `first` stays 0.
    grid_axis axis;
    int pos = 0;
    for (int c = 0; c < grid_size; ++c) {
        axis.start[c] = pos;
        axis.size[c] = cells_.col_width(c);
        pos += axis.size[c] + 1;
    }
    return axis;
}

TstringGrid::grid_axis TstringGrid::row_axis() const
{
    grid_axis axis;
    // Rows above top_row keep start and size 0 and are never looked at.
    axis.first = view_.top_row;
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
    // The 2-px frame is removed on every side.
    return rect().adjusted(frame_width, frame_width, -frame_width, -frame_width);
}

bool TstringGrid::cell_at(QPoint pos, grid_cell& cell) const
{
    const QRect client = client_rect();
    if (!client.contains(pos))
        return false;
    // Axis positions are relative to the client area's top-left corner.
    const int col = col_axis().at(pos.x() - client.left());
    const int row = row_axis().at(pos.y() - client.top());
    if (col < 0 || row < 0)
        return false;
    cell = {col, row};
    return true;
}

QRect TstringGrid::cell_rect(grid_cell cell) const
{
    // Rows scrolled off the top have no layout; the empty rect makes update() repaint nothing.
    if (cell.col < 0 || cell.col > grid_last || cell.row < view_.top_row || cell.row > grid_last)
        return {};
    const grid_axis cols = col_axis();
    const grid_axis rows = row_axis();
    const QRect client = client_rect();
    return {client.left() + cols.start[cell.col], client.top() + rows.start[cell.row], cols.size[cell.col],
            rows.size[cell.row]};
}

// ---- the widget ---------------------------------------------------------------

TstringGrid::TstringGrid(QWidget* parent) : QWidget(parent), drag_timer_(new QTimer(this))
{
    // The grid takes focus both by Tab and by click.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers its whole damaged area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(viewer_font());
    drag_timer_->setInterval(drag_interval_ms);
    // While a drag's pointer is outside the client area, each tick steps the cursor once.
    connect(drag_timer_, &QTimer::timeout, this, [this] { drag_step(); });
}

const std::string& TstringGrid::cell(int col, int row) const
{
    check_index(col);
    check_index(row);
    return cells_.text(col, row);
}

void TstringGrid::set_cell(int col, int row, std::string_view text)
{
    check_index(col);
    check_index(row);
    cells_.set_text(col, row, text);
    // The text is stored first, so that a cache rebuild, which walks the cells, already includes
    // it.
    cache_text(text);
    // Only this cell's face is repainted.
    update(cell_rect({col, row}));
}

int TstringGrid::col_width(int col) const
{
    check_index(col);
    return cells_.col_width(col);
}

int TstringGrid::row_height(int row) const
{
    check_index(row);
    return cells_.row_height(row);
}

void TstringGrid::set_col_width(int col, int width)
{
    check_index(col);
    // Negative sizes clamp to 0, which hides the column.
    cells_.set_col_width(col, std::max(width, 0));
    // Every later column shifts, so the whole widget repaints.
    update();
}

void TstringGrid::set_row_height(int row, int height)
{
    check_index(row);
    // Negative sizes clamp to 0, which hides the row; every later row shifts.
    cells_.set_row_height(row, std::max(height, 0));
    update();
}

void TstringGrid::set_col(int col)
{
    check_index(col);
    write_cursor({col, cursor_.row});
}

void TstringGrid::set_row(int row)
{
    check_index(row);
    write_cursor({cursor_.col, row});
}

void TstringGrid::write_cursor(grid_cell to)
{
    // Writing the current cell runs no callback.
    if (to == cursor_)
        return;
    move_cursor(to);
    // Unguarded, so the callback's errors reach the writer. A callback that writes the cursor
    // again runs nested inside this one.
    run_on_click();
}

void TstringGrid::set_on_click(std::function<void()> on_click)
{
    on_click_ = std::move(on_click);
}

void TstringGrid::move_cursor(grid_cell to)
{
    move_cursor(to, view_after_move(to, view_));
}

void TstringGrid::move_cursor(grid_cell to, grid_view view)
{
    // A new view shifts every row, so everything repaints.
    if (view != view_) {
        view_ = view;
        update();
    }
    if (to != cursor_) {
        // The old and new cells are repainted so that the highlight moves.
        update(cell_rect(cursor_));
        cursor_ = to;
        update(cell_rect(cursor_));
    }
}

void TstringGrid::run_on_click()
{
    if (on_click_)
        on_click_();
}

void TstringGrid::run_on_click_guarded()
{
    guarded([this] { run_on_click(); });
}

// ---- events from Qt -----------------------------------------------------------

bool TstringGrid::event(QEvent* event)
{
    // Tab and Shift+Tab move the cell; QWidget would spend them on the focus chain
    // before keyPressEvent saw them.
    if (event->type() == QEvent::KeyPress && is_tab(*static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TstringGrid::keyPressEvent(QKeyEvent* event)
{
    const std::optional<grid_key> key = grid_key_for(event->key(), event->modifiers());
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const grid_move move = grid_navigate(cursor_, *key, view_);
    // Computed before move_cursor changes cursor_. A move that changes only the view runs no
    // callback.
    const bool moved = move.cell != cursor_;
    move_cursor(move.cell, move.view);
    if (moved)
        run_on_click_guarded();
}

void TstringGrid::wheelEvent(QWheelEvent* event)
{
    // Without focus the event is ignored and passes to the parent.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    // Partial deltas accumulate: two events of +60 make one notch up.
    wheel_rest_ += event->angleDelta().y();
    guarded([this] {
        // Each notch is used up before its write, so that a write that fails
        // does not come back with the next wheel event.
        while (wheel_rest_ <= -wheel_notch) {
            wheel_rest_ += wheel_notch;
            // At the last row the notch is still used up and does nothing.
            if (cursor_.row < grid_last)
                set_row(cursor_.row + 1);
        }
        while (wheel_rest_ >= wheel_notch) {
            wheel_rest_ -= wheel_notch;
            if (cursor_.row > 0)
                set_row(cursor_.row - 1);
        }
    });
}

void TstringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    grid_cell cell;
    // A press outside every cell starts no drag.
    if (!cell_at(pos, cell))
        return;
    dragging_ = true;
    drag_pos_ = pos;
    // No callback yet; it runs at release.
    move_cursor(cell);
}

void TstringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    drag_pos_ = event->position().toPoint();
    if (!client_rect().contains(drag_pos_)) {
        // Later moves outside do not restart the timer, which would reset its interval.
        if (!drag_timer_->isActive())
            drag_timer_->start();
        return;
    }
    // Back inside, the cursor follows the cell under the pointer, and stays put over the area past
    // the last cell.
    drag_timer_->stop();
    grid_cell cell;
    if (cell_at(drag_pos_, cell))
        move_cursor(cell);
}

void TstringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases of other buttons, or after a press that started no drag, do nothing.
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    drag_timer_->stop();
    // Runs once per click or drag, even when the cell did not change.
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
    // If the press already began a drag on this cell, this move changes nothing.
    move_cursor(cell);
    run_on_click_guarded();
}

void TstringGrid::drag_step()
{
    // A tick that arrives after the drag ended stops the timer.
    if (!dragging_) {
        drag_timer_->stop();
        return;
    }
    const QRect client = client_rect();
    grid_cell to = cursor_;
    // One cell per tick on each axis towards the pointer, clamped to 0 to grid_last. A pointer
    // left of and below the client area moves the cursor up-left diagonally...
    if (drag_pos_.x() < client.left())
        to.col = std::max(to.col - 1, 0);
    else if (drag_pos_.x() > client.right())
        to.col = std::min(to.col + 1, grid_last);
    if (drag_pos_.y() < client.top())
        to.row = std::max(to.row - 1, 0);
    else if (drag_pos_.y() > client.bottom())
        to.row = std::min(to.row + 1, grid_last);
    // No callback here; the release runs it.
    move_cursor(to);
}

// The current cell is drawn as selected whether or not the grid has the focus,
// so gaining or losing it changes nothing on screen and runs nothing.
void TstringGrid::focusInEvent(QFocusEvent*)
{}

void TstringGrid::focusOutEvent(QFocusEvent*)
{}

void TstringGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The one-byte texts are prepared again when next drawn, once whatever
        // the number of font changes before; the longer texts now, as cells hold them.
        byte_texts_ready_ = false;
        // The map keys are the cell bytes, so each long text is prepared again with the new font.
        for (auto& [bytes, text] : long_texts_)
            text = prepare(bytes);
        update();
    }
    QWidget::changeEvent(event);
}

// ---- painting -----------------------------------------------------------------

TstringGrid::prepared_text TstringGrid::prepare(std::string_view text) const
{
    const QFont grid_font = font();
    const QFontMetricsF metrics(grid_font);
    prepared_text out;
    qreal x = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of bytes that are all shown, or all placeholders.
        const bool placeholder = glyph_for(code_page::cp1250, static_cast<std::uint8_t>(text[i])).placeholder;
        QString run;
        for (; i < text.size(); ++i) {
            const byte_glyph& glyph = glyph_for(code_page::cp1250, static_cast<std::uint8_t>(text[i]));
            // The loop stops at the first byte of the other kind, and the outer loop starts the
            // next run there.
            if (glyph.placeholder != placeholder)
                break;
            run += glyph.text;
        }
        QStaticText static_text(run);
        static_text.setTextFormat(Qt::PlainText);
        // Laid out now for the grid font, so that drawing reuses the layout.
        static_text.prepare(QTransform(), grid_font);
        // x accumulates in qreal and is rounded only per run, so errors do not add up. With two
        // advances of 10.4, the third run starts at lround(20.8) = 21.
        out.runs.push_back({std::move(static_text), static_cast<int>(std::lround(x)), placeholder});
        x += metrics.horizontalAdvance(run);
    }
    // Rounded up, so the clip test in draw_cell never counts a text narrower than it is.
    out.width = static_cast<int>(std::ceil(x));
    return out;
}

void TstringGrid::prepare_byte_texts()
{
    line_height_ = QFontMetrics(font()).height();
    // Every byte value is prepared, so one-byte texts are always found.
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        byte_texts_[byte] = prepare(std::string_view(&one, 1));
    }
    byte_texts_ready_ = true;
}

void TstringGrid::cache_text(std::string_view text)
{
    // Empty and one-byte texts use byte_texts_; a text already in the map is kept.
    if (text.size() < 2 || long_texts_.find(text) != long_texts_.end())
        return;
    // After a rebuild the map holds at most grid_size * grid_size texts, half the limit, so the
    // next rebuild takes at least that many new texts.
    if (long_texts_.size() >= long_text_limit) {
        // Texts written long ago and overwritten since are dropped; the cells'
        // current texts (this one among them) are prepared again.
        long_texts_.clear();
        for (int r = 0; r < grid_size; ++r) {
            for (int c = 0; c < grid_size; ++c) {
                const std::string& bytes = cells_.text(c, r);
                if (bytes.size() > 1 && long_texts_.find(bytes) == long_texts_.end())
                    long_texts_.emplace(bytes, prepare(bytes));
            }
        }
    }
    // The new text is usually already added by the rebuild, since set_cell stored it in the cells
    // first.
    if (long_texts_.find(text) == long_texts_.end())
        long_texts_.emplace(std::string(text), prepare(text));
}

const TstringGrid::prepared_text* TstringGrid::prepared(std::string_view text) const
{
    // An empty cell is filled with no text.
    if (text.empty())
        return nullptr;
    if (text.size() == 1)
        return &byte_texts_[static_cast<std::uint8_t>(text.front())];
    const auto found = long_texts_.find(text);
    // Without a prepared text, draw_cell fills the face and draws no text.
    return found == long_texts_.end() ? nullptr : &found->second;
}

void TstringGrid::draw_cell(QPainter& painter, const cell_inks& inks, grid_cell cell, const QRect& face) const
{
    const bool current = cell == cursor_;
    // The current cell is highlighted with or without focus.
    painter.fillRect(face, current ? inks.highlight : inks.base);
    const prepared_text* text = prepared(cells_.text(cell.col, cell.row));
    if (!text)
        return;
    // Clipping is set only when the text is wider than the face minus its margin, or the font is
    // taller than the face.
    const bool clip = text->width > face.width() - text_margin || line_height_ > face.height();
    if (clip)
        painter.setClipRect(face);
    // Centred vertically: an 18-px face with a 14-px line starts the text 2 px down.
    const QPoint origin(face.left() + text_margin, face.top() + (face.height() - line_height_) / 2);
    for (const text_run& run : text->runs) {
        if (run.placeholder)
            painter.setPen(current ? inks.highlighted_dimmed : inks.text_dimmed);
        else
            painter.setPen(current ? inks.highlighted_text : inks.text);
        painter.drawStaticText(origin + QPoint(run.x, 0), run.text);
    }
    // Turned off so the next cell is not clipped to this face.
    if (clip)
        painter.setClipping(false);
}

void TstringGrid::paintEvent(QPaintEvent* event)
{
    // Prepared lazily after the first show or a font change, once per run of changes.
    if (!byte_texts_ready_)
        prepare_byte_texts();
    QPainter painter(this);
    const QRect client = client_rect();
    // Only the damaged part of the client area is drawn.
    const QRect area = client & event->rect();
    const grid_axis cols = col_axis();
    const grid_axis rows = row_axis();

    if (!area.isEmpty()) {
        // Pens made once a frame: a pen made from a colour allocates.
        const QPalette& colours = palette();
        QColor text_dimmed = colours.color(QPalette::Text);
        // Placeholder runs use these dimmed copies of the text colours.
        text_dimmed.setAlphaF(placeholder_alpha);
        QColor highlighted_dimmed = colours.color(QPalette::HighlightedText);
        highlighted_dimmed.setAlphaF(placeholder_alpha);
        const cell_inks inks{colours.color(QPalette::Base),
                             colours.color(QPalette::Highlight),
                             QPen(colours.color(QPalette::Text)),
                             QPen(text_dimmed),
                             QPen(colours.color(QPalette::HighlightedText)),
                             QPen(highlighted_dimmed)};
        // The base fill also covers the client area past the last cell.
        painter.fillRect(area, inks.base);
        // The grid lines are what the cell faces leave uncovered.
        const QRect lines = QRect(client.left(), client.top(), cols.end(), rows.end()) & area;
        // Faces drawn next cover the Mid fill, leaving the 1-px lines between them.
        painter.fillRect(lines, colours.color(QPalette::Mid));
        for (int c = cols.first; c < grid_size; ++c) {
            const int x = client.left() + cols.start[c];
            // Columns lie in increasing x, so none after this one reaches the area.
            if (x > area.right())
                break;
            // Hidden columns, and columns ending left of the area, are skipped.
            if (cols.size[c] == 0 || x + cols.size[c] <= area.left())
                continue;
            for (int r = rows.first; r < grid_size; ++r) {
                const int y = client.top() + rows.start[r];
                if (y > area.bottom())
                    break;
                if (rows.size[r] == 0 || y + rows.size[r] <= area.top())
                    continue;
                // Faces may reach past the client area; the frame drawn last covers them.
                draw_cell(painter, inks, {c, r}, QRect(x, y, cols.size[c], rows.size[r]));
            }
        }
    }
    // Drawn last: cells reaching past the client area end under the frame.
    if (!client.contains(event->rect()))
        qDrawWinPanel(&painter, rect(), palette(), true);
}

}  // namespace vantrel
