#pragma once
// The file map's strip: the whole file from top to bottom, one bin per pixel row,
// each row coloured by what the bin's bytes are (core/byte_stats.h), with marks
// in columns beside the bins: a pointer at the page on show, the selection, the
// differences from a compared file, the places a find showed and the user's marks.
//
// It only draws what it is given and says where the user points: a click, a drag
// and the keys go to an offset, the wheel turns pages, each through a callback the
// window provides (run through guarded(): their errors end in the error box).
// A screen reader reads it as a list of its bins, the bin of the page on show
// selected; the strip tells Qt itself when that bin or the bins change
// (map_accessible answers the reader's questions).

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/byte_range.h"
#include "core/byte_stats.h"
#include "core/file_map.h"
#include "ui/panes/map_texts.h"

namespace vantrel {

// The colour of a class of bin: a fixed set, told apart also with the common
// colour-vision deficiencies (the Okabe-Ito colours) and by lightness in grey:
// hole light grey #C8C8C8, zeros near black #333333, text bluish green #009E73,
// low entropy sky blue #56B4E9, high entropy (compressed or encrypted)
// vermilion #D55E00. A bin not read yet is drawn in the palette's base colour.
[[nodiscard]] QColor bin_colour(bin_class kind);
// The colour of a mark, from `colours`: the page pointer in the window's text
// colour, the selection in the highlight's, the differences in the visited
// link's and the matches in the link's, as the table marks its cells; the user's
// marks in bookmark_colour(), as the table frames them.
[[nodiscard]] QColor map_mark_colour(const QPalette& colours, map_mark kind);

class Tmap_strip : public QWidget {
    Q_OBJECT
public:
    explicit Tmap_strip(QWidget* parent = nullptr);

    // The bins to draw, every one unread; no bins: an empty strip.
    void reset(const map_bins& bins);
    [[nodiscard]] const map_bins& bins() const { return bins_; }
    // Bin `bin` (0 <= bin < bins().count()) now has `summary`, from a sample of it
    // (the first picture) or from all of its bytes.
    void set_bin(int bin, const bin_summary& summary, bool sampled);
    // What is known of bin `bin`: nothing while unread.
    [[nodiscard]] std::optional<bin_summary> summary(int bin) const;
    [[nodiscard]] bool sampled(int bin) const;

    // Marks the bins that hold a byte of any of `ranges` (byte ranges of the
    // file; empty ranges and bytes past its end are left out), in place of the
    // kind's earlier marks. The page mark is one range, the page on show.
    void set_marks(map_mark kind, std::vector<byte_range> ranges);
    [[nodiscard]] const std::vector<byte_range>& marks(map_mark kind) const;
    [[nodiscard]] bool is_marked(int bin, map_mark kind) const;
    // The bin that holds the first byte of the page on show; -1 without one.
    [[nodiscard]] int current_bin() const;

    // Bin `bin`'s text, for its tooltip and a screen reader (map_texts.h).
    [[nodiscard]] QString bin_text(int bin) const;

    // Geometry, one helper for painting and pointing alike. The bins are drawn in
    // rows(), the strip's height in device pixels: bin b in rows [ceil(b * rows /
    // count), ceil((b + 1) * rows / count)), so one row a bin when they are as
    // many (the map asks for as many bins as rows).
    [[nodiscard]] int rows() const;
    // The bin drawn at `pos` (widget coordinates, any x; a y above or below the
    // strip counts as its first or last row); -1 without bins.
    [[nodiscard]] int bin_at(QPoint pos) const;
    // The offset `pos` stands for: its bin's first byte, or as far into the bin
    // as `pos` is down its rows where a bin has several. -1 without bins.
    [[nodiscard]] std::int64_t offset_at(QPoint pos) const;
    // Where bin `bin` is drawn, across the whole strip (widget coordinates); empty
    // for a bin with no row of its own.
    [[nodiscard]] QRect bin_rect(int bin) const;

    // Told the offset the user chose: a click, a drag, a key.
    void set_on_go_to(std::function<void(std::int64_t offset)> go_to) { go_to_ = std::move(go_to); }
    // Told to turn `pages` pages (a wheel notch towards the user: 1, away: -1).
    void set_on_turn(std::function<void(int pages)> turn) { turn_ = std::move(turn); }
    // Told the rows the strip now has, after every change of its height.
    void set_on_rows_changed(std::function<void(int rows)> changed) { rows_changed_ = std::move(changed); }

    // Goes to bin `bin`'s first byte, as a click on it does.
    void go_to_bin(int bin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The columns, left to right: the page pointer, the selection, the bins, the
    // differences, the matches.
    [[nodiscard]] QRect column(int index) const;
    // The rows of bin `bin`, [first, end).
    [[nodiscard]] std::pair<int, int> rows_of(int bin, int rows) const;
    [[nodiscard]] int bin_of_row(int row, int rows) const;
    [[nodiscard]] int row_at(int y) const;
    [[nodiscard]] QColor row_colour(int bin) const;
    void paint_bin(int bin);
    void rebuild_image();
    void rebuild_mark_rows(map_mark kind);
    void go_to(std::int64_t offset);
    void tell_reader(QAccessible::Event type, int child);
    // What a screen reader is told of the bin of the page on show: gathered while
    // an event runs and told once it is over (a queued call), after what Qt tells
    // of the strip itself (its own focus), so that the bin is the last word: the
    // bin as selected when it changed, and as focused while the strip has the
    // focus. Nothing is gathered while no reader listens.
    void note_for_reader(bool focus_gained);
    void tell_current_bin();

    map_bins bins_{0, 0};
    std::vector<bin_summary> summaries_;
    // Of each bin: 0 unread, 1 sampled, 2 read whole.
    std::vector<std::uint8_t> known_;
    std::array<std::vector<byte_range>, map_mark_count> marks_;
    // Of each row, whether a mark of the kind lies on it.
    std::array<std::vector<bool>, map_mark_count> mark_rows_;
    QImage image_;  // one pixel a row, the bins' colours
    int image_rows_ = 0;
    int told_bin_ = -1;  // the current bin a screen reader was last told of
    bool telling_queued_ = false;
    bool focus_gained_ = false;

    bool dragging_ = false;
    int wheel_rest_ = 0;
    std::function<void(std::int64_t)> go_to_;
    std::function<void(int)> turn_;
    std::function<void(int)> rows_changed_;
};

}  // namespace vantrel
