#pragma once
// "Uporedi sa...": the window's file (A) compared with a second file (B). The
// controller holds B open while the comparison lasts, marks on every page shown
// the bytes that differ from B's, finds the next or previous difference and the
// summary on a thread of their own (base/job_run.h, over core/file_compare.h),
// and ends the comparison when asked, at every file switch, or when B cannot be
// read any more. The window shows what it finds through the routines every page
// and cursor change take: the controller only holds the comparison together.

#include <QObject>
#include <array>
#include <bitset>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/byte_search.h"
#include "core/file_pages.h"
#include "core/record_file.h"

class QWidget;

namespace vantrel {

class Tjob_run;
template <typename Result>
struct job_outcome;

// The second file of a comparison, open for reading while the comparison lasts.
struct compared_file {
    std::string name;  // as the open dialog gave it (bytes)
    record_file file;  // records of one byte
    file_key key;      // its identity, and its size when it was opened
};

// Opens `name` as the second file of a comparison with an open's checks and
// errors: a regular file or a block device only (record_file::open: a FIFO,
// socket, character device or folder is refused without being opened for
// reading), not empty ("File is empty"), and its first page there to be read.
// Throws on any failure, holding nothing then.
[[nodiscard]] compared_file open_compared_file(const std::string& name);

// A page of the window's file as the window loaded it to show it: page `number`
// (from 1; 0 is the empty page) and its bytes.
struct shown_page {
    std::int32_t number = 0;
    Tslog bytes;
};

// Which cells of a page differ, by page index (0 to 255).
using page_differences = std::bitset<page_size>;

class Tcompare_controller : public QObject {
    Q_OBJECT
public:
    // What the controller needs of the window it compares in.
    struct view {
        // Asks the user for B through the open dialog: its name (bytes), or
        // nothing when the dialog was cancelled.
        std::function<std::optional<std::string>()> pick_file;
        // The cursor's byte, counted from 0 in the file.
        std::function<std::int64_t()> cursor_offset;
        // The page on show, as loaded.
        std::function<const shown_page&()> page_on_show;
        // Shows a difference found: the byte at `offset` becomes the cursor's,
        // its page shown, as a find's match is.
        std::function<void(std::int64_t offset)> show_found;
        // Marks, with the match mark, `count` cells of the page from page index
        // `first`, until the cursor or the page next changes.
        std::function<void(int first, int count)> mark_run;
        // Marks the page's cells that differ and hands the table B's bytes at
        // them (fewer than 256 where B ends); both empty: no comparison.
        std::function<void(const page_differences& differing, std::span<const std::uint8_t> compared)> show_differences;
        // A comparison began (true) or ended (false).
        std::function<void(bool comparing)> comparing_changed;
    };

    // `window` is the parent of the progress dialog and the summary.
    Tcompare_controller(QWidget* window, view shown);
    ~Tcompare_controller() override;

    // "Uporedi sa...": asks for B and compares the open file with it. All or
    // nothing: a B that cannot be opened, or whose bytes at the page on show
    // cannot be read, is refused with the error of an open, and the comparison
    // that was on (or none) stays as it was.
    void compare_with();
    // "Zavrsi poredjenje", and every switch of the window's file: stops a running
    // scan, closes B and takes the marks away. Nothing compared: does nothing.
    void end();

    // "Sledeca razlika" / "Prethodna razlika": the first differing byte after
    // (before) the cursor's byte becomes the cursor's, and the run of differing
    // bytes that holds it on its page is marked. None left: the user is told, and
    // offered to go on from the other end.
    void next_difference(search_direction direction);
    // "Rezultat poredjenja": goes through the whole pair and shows the sizes,
    // whether the files are equal, the first difference and the numbers of
    // differing bytes and runs (summary_dialog()).
    void summarize();

    // Stops a running scan, and the search for differing ranges, and waits for
    // their threads.
    void stop();

    // Finds which of `ranges` (in order, not overlapping: the bins of the file
    // map) hold a difference between A and B, on a thread of its own with no
    // progress dialog, reading each file once at most; `differing` gets every
    // range found so far, on the window's thread, as they come. Replaces a search
    // that ran; ends with the comparison, and with stop_marking().
    using ranges_fn = std::function<void(const std::vector<byte_range>& differing)>;
    void mark_differing(std::vector<byte_range> ranges, ranges_fn differing);
    void stop_marking();

    // The window has shown a page (page_on_show): its differences are marked anew.
    // When B cannot be read any more, the comparison ends and the error is shown
    // once the event on hand is over: the page of A stays shown.
    void page_shown();

    [[nodiscard]] bool comparing() const { return b_ != nullptr; }
    // B while comparing; null otherwise.
    [[nodiscard]] const compared_file* compared() const { return b_.get(); }
    // B's byte at page index `index` of the page on show; nothing where B has
    // ended or nothing is compared.
    [[nodiscard]] std::optional<std::uint8_t> compared_byte_at(int index) const;

    // The scan that runs (its progress dialog), if any.
    [[nodiscard]] bool scanning() const { return run_ != nullptr; }
    [[nodiscard]] Tjob_run* scan_run() const { return run_.get(); }

private:
    void start_scan(search_direction direction, std::int64_t start, bool wrapped);
    void not_found(search_direction direction, std::int64_t start, bool wrapped);
    void show_difference(std::int64_t offset);
    // Whether a scan's end, on the window's thread, is to be shown: B is still the
    // file it compared (`compared`) and the scan ended with a result. A failure
    // ends the comparison when it can be B's (end_if_compared_failed) and is
    // thrown; B found gone or replaced meanwhile throws as well.
    template <typename Result>
    bool holds(const job_outcome<Result>& outcome, const file_key& compared);
    // Marks the differences of the page on show against b_page_.
    void show_marks();
    // The last byte the window can show of the pair: A's pages hold it.
    [[nodiscard]] std::int64_t last_shown() const;
    // Throws, and ends the comparison, when B's name no longer leads to B: it was
    // deleted ("File not found") or another file took its name ("File was
    // replaced"). A B that shrank is found where its bytes are missing.
    void check_compared();
    // After a scan failed: ends the comparison when the failure can be B's (B is
    // gone, or shrank); when B stands as it was, the failure was A's and the
    // comparison goes on.
    void end_if_compared_failed();
    // Ends the comparison and shows `error` once the event on hand is over.
    void fail_later(std::exception_ptr error);

    QWidget* window_;
    view view_;
    std::unique_ptr<compared_file> b_;
    // B's bytes at the page on show: b_length_ of them, fewer where B ends.
    std::array<std::uint8_t, page_size> b_page_{};
    std::size_t b_length_ = 0;
    std::unique_ptr<Tjob_run> run_;
    // The search for differing ranges: what it found, and a number raised by
    // every new search, so that a late report of an earlier one is dropped.
    std::unique_ptr<Tjob_run> marking_;
    std::vector<byte_range> differing_;
    std::uint64_t marking_generation_ = 0;
};

}  // namespace vantrel
