/*
 * Draws the file map and turns pointing into offsets. The bin colours live in an image one pixel
 * wide, one pixel per device row; paint_bin patches it bin by bin, and paintEvent stretches it
 * across the bins column. rebuild_mark_rows turns each kind of mark into a per-row flag vector,
 * which is painted as runs. reset, resizeEvent and a palette change rebuild this state, and
 * set_bin and set_marks then patch it. The page mark decides current_bin, which drives the
 * pointer, the keys and the screen reader notes, gathered by note_for_reader and sent once by a
 * queued tell_current_bin.
 */
#include "ui/panes/map_strip.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/base/bookmark_colour.h"
#include "ui/base/error_box.h"

namespace vantrel {
namespace {

// wheel_rest_ keeps the remainder, so finer high-resolution wheel steps add up to a whole notch
// before a page is turned.
constexpr int wheel_notch = 120;  // angleDelta units of one wheel notch

// The columns' widths, left to right: page pointer, selection, bins,
// differences, matches, the user's marks.
constexpr std::array<int, 6> column_widths{8, 4, 24, 4, 4, 4};
// Index into column_widths of the bins column, which starts at x = 8 + 4 = 12 and is 24 wide;
// strip_width sums all six widths to 48.
constexpr int bins_column = 2;
constexpr int strip_width = column_widths[0] + column_widths[1] + column_widths[2] + column_widths[3] +
                            column_widths[4] + column_widths[5];
// The column each kind of mark is drawn in.
constexpr std::array<int, map_mark_count> mark_columns{0, 1, 3, 4, 5};
// A match or a mark of the user's marks at least this many rows, so that one
// byte shows.
constexpr int least_match_rows = 3;

// Kept per bin in known_: reset fills every bin with unread, set_bin writes one of the other two,
// and summary() and sampled() read them back.
enum known_state : std::uint8_t {
    unread = 0,
    from_sample = 1,
    read_whole = 2,
};

// ceil(a * b / c) for a, b, c >= 0, c > 0, in 64 bits.
int ceil_ratio(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Multiplying in 64 bits keeps bin * rows from overflowing int; a = 1, b = 10, c = 4 gives (10
    // + 3) / 4 = 3, the ceiling of 2.5.
    return static_cast<int>((a * b + c - 1) / c);
}

}  // namespace

QColor bin_colour(bin_class kind)
{
    switch (kind) {
    case bin_class::hole: return QColor(0xC8, 0xC8, 0xC8);
    case bin_class::zeros: return QColor(0x33, 0x33, 0x33);
    case bin_class::text: return QColor(0x00, 0x9E, 0x73);
    case bin_class::low_entropy: return QColor(0x56, 0xB4, 0xE9);
    case bin_class::high_entropy: return QColor(0xD5, 0x5E, 0x00);
    }
    return {};
}

QColor map_mark_colour(const QPalette& colours, map_mark kind)
{
    switch (kind) {
    case map_mark::page: return colours.color(QPalette::WindowText);
    case map_mark::selection: return colours.color(QPalette::Highlight);
    case map_mark::difference: return colours.color(QPalette::LinkVisited);
    case map_mark::match: return colours.color(QPalette::Link);
    case map_mark::bookmark: return bookmark_colour();
    }
    return {};
}

Tmap_strip::Tmap_strip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapa"));
    setAccessibleName(QStringLiteral("Mapa fajla"));
    // Fixed width from sizeHint, as tall as the layout allows: more height means more rows, which
    // resizeEvent reports through rows_changed_.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Reached by F6 and by Tab within its pane; the table keeps Tab for itself.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills its whole dirty rect itself, so Qt need not clear the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize Tmap_strip::sizeHint() const
{
    return {strip_width, 256};
}

QSize Tmap_strip::minimumSizeHint() const
{
    return {strip_width, 64};
}

void Tmap_strip::reset(const map_bins& bins)
{
    // Every bin starts unread, and shrink_to_fit gives back the memory of a larger earlier map.
    // The image and all mark rows are rebuilt for the new bins per row, while the stored marks
    // themselves are kept.
    bins_ = bins;
    const auto count = static_cast<std::size_t>(bins.count());
    summaries_.assign(count, bin_summary{});
    known_.assign(count, unread);
    summaries_.shrink_to_fit();
    known_.shrink_to_fit();
    rebuild_image();
    for (int k = 0; k < map_mark_count; ++k)
        rebuild_mark_rows(static_cast<map_mark>(k));
    update();
    // Forgetting the told bin makes the next note treat the current bin as moved, so a reader
    // hears it as selected again among the new bins.
    told_bin_ = -1;
    // A reader is first told the whole list was reset, then the current bin is queued to be told
    // after that.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
        note_for_reader(false);
    }
}

void Tmap_strip::set_bin(int bin, const bin_summary& summary, bool sampled)
{
    // A bin index outside the bins of the last reset is ignored rather than written past the
    // vectors.
    if (bin < 0 || bin >= bins_.count())
        return;
    summaries_[static_cast<std::size_t>(bin)] = summary;
    known_[static_cast<std::size_t>(bin)] = sampled ? from_sample : read_whole;
    paint_bin(bin);
    // Only the bin of the page on show is announced, as a name change, since its text now carries
    // the new class.
    if (bin == current_bin())
        tell_reader(QAccessible::NameChanged, bin);
}

std::optional<bin_summary> Tmap_strip::summary(int bin) const
{
    if (bin < 0 || bin >= bins_.count() || known_[static_cast<std::size_t>(bin)] == unread)
        return std::nullopt;
    return summaries_[static_cast<std::size_t>(bin)];
}

bool Tmap_strip::sampled(int bin) const
{
    return bin >= 0 && bin < bins_.count() && known_[static_cast<std::size_t>(bin)] == from_sample;
}

void Tmap_strip::set_marks(map_mark kind, std::vector<byte_range> ranges)
{
    // current_bin() depends only on the page mark, so the reader is noted only when that mark
    // moved the pointer to another bin; a page moving within one bin tells nothing.
    const int before = current_bin();
    marks_[static_cast<std::size_t>(kind)] = std::move(ranges);
    rebuild_mark_rows(kind);
    // Only that kind's column is repainted; mark_columns gives column 4 for matches, for example.
    update(column(mark_columns[static_cast<std::size_t>(kind)]));
    if (kind == map_mark::page && current_bin() != before)
        note_for_reader(false);
}

const std::vector<byte_range>& Tmap_strip::marks(map_mark kind) const
{
    return marks_[static_cast<std::size_t>(kind)];
}

bool Tmap_strip::is_marked(int bin, map_mark kind) const
{
    if (bin < 0 || bin >= bins_.count())
        return false;
    const byte_range of_bin{bins_.first(bin), bins_.length(bin)};
    const auto& ranges = marks_[static_cast<std::size_t>(kind)];
    return std::any_of(ranges.begin(), ranges.end(), [&of_bin](const byte_range& range) {
        // Half-open overlap: a range [10, 20) does not mark a bin [20, 30), since 20 < 20 fails;
        // an empty range never marks.
        return !range.empty() && range.first < of_bin.end() && of_bin.first < range.end();
    });
}

int Tmap_strip::current_bin() const
{
    const auto& page = marks_[static_cast<std::size_t>(map_mark::page)];
    // Only the first range of the page mark counts, and its first byte must fall inside the file;
    // otherwise -1 hides the pointer and makes the keys start from -1.
    if (page.empty() || page.front().empty() || page.front().first < 0 || page.front().first >= bins_.file_size())
        return -1;
    return bins_.bin_of(page.front().first);
}

QString Tmap_strip::bin_text(int bin) const
{
    if (bin < 0 || bin >= bins_.count())
        return {};
    // Gathers the bin's bounds, what is known of it and whether each kind of mark lies on it, and
    // leaves the wording to the free bin_text of map_texts.h.
    bin_text_facts facts;
    facts.bin = bin;
    facts.count = bins_.count();
    facts.first = bins_.first(bin);
    facts.end = bins_.end(bin);
    facts.summary = summary(bin);
    facts.sampled = sampled(bin);
    for (int k = 0; k < map_mark_count; ++k)
        facts.marks[k] = is_marked(bin, static_cast<map_mark>(k));
    return vantrel::bin_text(facts);
}

int Tmap_strip::rows() const
{
    // Height in logical pixels times the device ratio, rounded: 200 at ratio 1.5 gives 300 rows.
    return std::max(0, static_cast<int>(std::lround(height() * devicePixelRatioF())));
}

int Tmap_strip::bin_of_row(int row, int rows) const
{
    // Integer division picks the bin whose rows hold the row: with 4 bins in 10 rows, row 3 gives
    // 3 * 4 / 10 = 1, agreeing with rows_of(1) = [3, 5). Callers check that rows is not 0.
    return static_cast<int>(std::int64_t{row} * bins_.count() / rows);
}

std::pair<int, int> Tmap_strip::rows_of(int bin, int rows) const
{
    // With 4 bins in 10 rows, bin 1 gets [ceil(10 / 4), ceil(20 / 4)) = [3, 5). With 10 bins in 4
    // rows, bin 1 gets [1, 1), no row, which bin_rect reports as empty.
    return {ceil_ratio(bin, rows, bins_.count()), ceil_ratio(std::int64_t{bin} + 1, rows, bins_.count())};
}

int Tmap_strip::row_at(int y) const
{
    const int all = rows();
    // The y is taken to a device row and clamped, so a drag above or below the strip keeps giving
    // the first or last row.
    return std::clamp(static_cast<int>(std::floor(y * devicePixelRatioF())), 0, std::max(0, all - 1));
}

int Tmap_strip::bin_at(QPoint pos) const
{
    const int all = rows();
    if (bins_.count() == 0 || all == 0)
        return -1;
    return bin_of_row(row_at(pos.y()), all);
}

std::int64_t Tmap_strip::offset_at(QPoint pos) const
{
    const int all = rows();
    if (bins_.count() == 0 || all == 0)
        return -1;
    const int row = row_at(pos.y());
    const int bin = bin_of_row(row, all);
    const auto [first_row, end_row] = rows_of(bin, all);
    // Interpolates within a bin spread over several rows: a 300-byte bin on rows [3, 6) gives
    // first + 200 at row 5. A one-row bin always gives its first byte, and max keeps the divisor
    // at least 1.
    return bins_.first(bin) + (row - first_row) * bins_.length(bin) / std::max(1, end_row - first_row);
}

QRect Tmap_strip::bin_rect(int bin) const
{
    const int all = rows();
    if (bin < 0 || bin >= bins_.count() || all == 0)
        return {};
    const auto [first_row, end_row] = rows_of(bin, all);
    if (end_row <= first_row)
        return {};
    const double ratio = devicePixelRatioF();
    // Flooring the top and ceiling the bottom widen the rect to whole logical pixels, so a bin
    // that starts mid-pixel at a fractional ratio is still fully covered by its tooltip area and
    // repaint.
    const int top = static_cast<int>(std::floor(first_row / ratio));
    const int bottom = static_cast<int>(std::ceil(end_row / ratio));
    return {0, top, width(), bottom - top};
}

QRect Tmap_strip::column(int index) const
{
    // Sums the widths to the left: index 2, the bins, gives x = 12 and width 24.
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += column_widths[static_cast<std::size_t>(i)];
    return {x, 0, column_widths[static_cast<std::size_t>(index)], height()};
}

QColor Tmap_strip::row_colour(int bin) const
{
    const std::optional<bin_summary> known = summary(bin);
    // An unread bin takes the Base colour, the same fill rebuild_image gives the empty strip.
    return known ? bin_colour(known->kind) : palette().color(QPalette::Base);
}

void Tmap_strip::rebuild_image()
{
    const int all = rows();
    image_rows_ = all;
    // One pixel wide since each row has a single colour, and at least one row high so a
    // zero-height strip still has an image; image_rows_ keeps the real count, which paintEvent and
    // paint_bin check for zero.
    image_ = QImage(1, std::max(all, 1), QImage::Format_RGB32);
    image_.setDevicePixelRatio(devicePixelRatioF());
    image_.fill(palette().color(QPalette::Base));
    if (bins_.count() == 0)
        return;
    for (int row = 0; row < all; ++row)
        image_.setPixelColor(0, row, row_colour(bin_of_row(row, all)));
}

void Tmap_strip::paint_bin(int bin)
{
    if (image_rows_ == 0)
        return;
    const auto [first_row, end_row] = rows_of(bin, image_rows_);
    const QColor colour = row_colour(bin);
    for (int row = first_row; row < end_row && row < image_rows_; ++row)
        image_.setPixelColor(0, row, colour);
    // Only the bin's rows in the bins column are repainted, so filling bins one by one never
    // repaints the whole strip.
    update(bin_rect(bin) & column(bins_column));
}

void Tmap_strip::rebuild_mark_rows(map_mark kind)
{
    const int all = rows();
    std::vector<bool>& marked = mark_rows_[static_cast<std::size_t>(kind)];
    // Sized to the current row count and cleared before the ranges are laid on, so the flags match
    // the rows of the last rebuild.
    marked.assign(static_cast<std::size_t>(all), false);
    if (bins_.count() == 0 || all == 0)
        return;
    for (const byte_range& range : marks_[static_cast<std::size_t>(kind)]) {
        // Bytes past the file's end are dropped, so a range reaching past it marks only up to the
        // last bin.
        const byte_range inside = clipped(range, bins_.file_size());
        if (inside.empty())
            continue;
        const int first_row = rows_of(bins_.bin_of(inside.first), all).first;
        int end_row = rows_of(bins_.bin_of(inside.last()), all).second;
        // A bin with no row of its own (more bins than rows) still shows.
        end_row = std::max(end_row, std::min(first_row + 1, all));
        // With 10 bins in 4 rows, the last bin starts at row 4, one past the end: the start is
        // clamped to 3 and end_row is 4, so row 3 is marked.
        for (int row = std::min(first_row, all - 1); row < end_row; ++row)
            marked[static_cast<std::size_t>(row)] = true;
    }
}

void Tmap_strip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    // The dirty rect is first filled with the window colour, which the empty columns and any
    // height past the image keep.
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    const QRect bins_area = column(bins_column);
    if (image_rows_ == 0)
        return;
    // The one-pixel image is stretched to the column's 24 pixels across and to image_rows_ device
    // rows in logical height.
    painter.drawImage(QRectF(bins_area.x(), 0, bins_area.width(), image_rows_ / devicePixelRatioF()), image_);

    const double ratio = devicePixelRatioF();
    // The page mark is left out of these runs; it is drawn below as a pointer.
    for (const map_mark kind : {map_mark::selection, map_mark::difference, map_mark::match, map_mark::bookmark}) {
        const std::vector<bool>& marked = mark_rows_[static_cast<std::size_t>(kind)];
        const QRect area = column(mark_columns[static_cast<std::size_t>(kind)]);
        const QColor ink = map_mark_colour(colours, kind);
        // Matches and user marks grow by (3 - 1) / 2 = 1 row on each side, so a single marked row
        // is painted three rows high.
        const int grow = kind == map_mark::match || kind == map_mark::bookmark ? (least_match_rows - 1) / 2 : 0;
        // Runs of marked rows, each one rectangle.
        for (std::size_t row = 0; row < marked.size();) {
            if (!marked[row]) {
                ++row;
                continue;
            }
            std::size_t end = row;
            while (end < marked.size() && marked[end])
                ++end;
            const double top = (static_cast<double>(row) - grow) / ratio;
            const double bottom = (static_cast<double>(end) + grow) / ratio;
            painter.fillRect(QRectF(area.x(), top, area.width(), bottom - top), ink);
            row = end;
        }
    }

    // The pointer at the page on show: a triangle pointing at its bin.
    const int current = current_bin();
    if (current >= 0) {
        const auto [first_row, end_row] = rows_of(current, image_rows_);
        // The pointer's tip sits at the middle of the bin's rows in logical pixels; in the 8-pixel
        // column, half is 4, so the triangle is 8 high and points right at the bins.
        const double middle = (first_row + end_row) / 2.0 / ratio;
        const QRect area = column(mark_columns[static_cast<std::size_t>(map_mark::page)]);
        const double half = area.width() / 2.0;
        QPainterPath pointer;
        pointer.moveTo(area.left(), middle - half);
        pointer.lineTo(area.left() + area.width(), middle);
        pointer.lineTo(area.left(), middle + half);
        pointer.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(pointer, map_mark_colour(colours, map_mark::page));
    }
}

void Tmap_strip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height means another row count, so the image and every kind's mark rows are redone
    // before the rows are reported.
    rebuild_image();
    for (int k = 0; k < map_mark_count; ++k)
        rebuild_mark_rows(static_cast<map_mark>(k));
    if (rows_changed_)
        rows_changed_(rows());
}

void Tmap_strip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Unread bins and the empty image use the palette's Base colour, so a new palette needs the
    // image redone; the marks read the palette at paint time.
    if (event->type() == QEvent::PaletteChange)
        rebuild_image();
}

bool Tmap_strip::event(QEvent* event)
{
    // Over a bin, the tooltip shows the bin's text and stays while the pointer is in the bin's
    // rect; with no bins the tip is hidden and the event ignored. Either way true is returned, so
    // QWidget never sees it.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int bin = bin_at(help->pos());
        if (bin < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), bin_text(bin), this, bin_rect(bin));
        }
        return true;
    }
    return QWidget::event(event);
}

void Tmap_strip::go_to(std::int64_t offset)
{
    // The -1 that offset_at gives without bins is dropped here, as is any call before a callback
    // is set.
    if (offset < 0 || !go_to_)
        return;
    guarded([this, offset] { go_to_(offset); });
}

void Tmap_strip::go_to_bin(int bin)
{
    if (bin >= 0 && bin < bins_.count())
        go_to(bins_.first(bin));
}

void Tmap_strip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    // A press goes to its offset at once and starts a drag, which goes again on every move while
    // the left button is held.
    go_to(offset_at(event->position().toPoint()));
}

void Tmap_strip::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    go_to(offset_at(event->position().toPoint()));
}

void Tmap_strip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void Tmap_strip::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // A turn towards the user gives a negative delta and turns forward one page per notch; a turn
    // away turns back. Less than a notch stays in wheel_rest_ for the next event.
    wheel_rest_ += event->angleDelta().y();
    // Each notch is used up before its turn, so that a turn that fails does not
    // come back with the next wheel event.
    while (wheel_rest_ <= -wheel_notch) {
        wheel_rest_ += wheel_notch;
        if (turn_)
            guarded([this] { turn_(1); });
    }
    while (wheel_rest_ >= wheel_notch) {
        wheel_rest_ -= wheel_notch;
        if (turn_)
            guarded([this] { turn_(-1); });
    }
}

void Tmap_strip::keyPressEvent(QKeyEvent* event)
{
    const int count = bins_.count();
    // A key with any modifier other than the keypad's is passed on, so combinations with Ctrl,
    // Shift or Alt reach the window.
    if (count == 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = current_bin();
    // PageUp and PageDown move a sixteenth of the bins, at least one: 256 bins step by 16, and 10
    // bins by 1.
    const int step = std::max(1, count / 16);
    // Down goes to the first bin that starts past the page on show, so that a
    // page that reaches into the next bin does not keep the cursor where it is.
    const auto down_from = [this, count](int bin) {
        const auto& page = marks_[static_cast<std::size_t>(map_mark::page)];
        // With a page spanning bins 4 to 6 and ending inside bin 6, Down from bin 4 starts at 5
        // and passes bins 5 and 6, whose first bytes lie before the page's end, to land on 7.
        // Without a page, page_end is 0 and nothing is skipped.
        const std::int64_t page_end = page.empty() ? 0 : page.front().end();
        while (bin < count - 1 && bins_.first(bin) < page_end)
            ++bin;
        return std::min(bin, count - 1);
    };
    switch (event->key()) {
    // With no page on show, current is -1, so Up lands on bin 0 and Down searches from bin 0.
    case Qt::Key_Up: go_to_bin(std::max(0, current - 1)); break;
    case Qt::Key_Down: go_to_bin(down_from(current + 1)); break;
    case Qt::Key_PageUp: go_to_bin(std::max(0, current - step)); break;
    case Qt::Key_PageDown: go_to_bin(down_from(std::min(count - 1, current + step))); break;
    case Qt::Key_Home: go_to_bin(0); break;
    case Qt::Key_End: go_to_bin(count - 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void Tmap_strip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    note_for_reader(true);
}

void Tmap_strip::tell_reader(QAccessible::Event type, int child)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void Tmap_strip::note_for_reader(bool focus_gained)
{
    if (!QAccessible::isActive())
        return;
    // A focus gain is remembered until the queued call runs, even if later notes in the same event
    // carry none.
    focus_gained_ = focus_gained_ || focus_gained;
    // std::exchange lets only the first note queue a call; later notes before it runs are folded
    // into it.
    if (!std::exchange(telling_queued_, true))
        QMetaObject::invokeMethod(
            this, [this] { tell_current_bin(); }, Qt::QueuedConnection);
}

void Tmap_strip::tell_current_bin()
{
    const bool focus_gained = std::exchange(focus_gained_, false);
    telling_queued_ = false;
    const int current = current_bin();
    // Selection is told only when the bin differs from the last one told; Focus is told also just
    // after focus was gained, and only while the strip has it.
    const bool moved = current != told_bin_;
    told_bin_ = current;
    if (current < 0 || !QAccessible::isActive())
        return;
    if (moved)
        tell_reader(QAccessible::Selection, current);
    if (hasFocus() && (moved || focus_gained))
        tell_reader(QAccessible::Focus, current);
}

}  // namespace vantrel
