#pragma once
// "Uporedi sa...": the window's file (A) compared with a second file (B). The
// controller holds B open while the comparison lasts, marks on every page of A
// shown the bytes that differ from B's, finds the next or previous run of
// differences and the summary on a thread of their own (base/job_run.h, over
// core/file_compare.h), finds which bins of the file map hold a difference, and
// ends the comparison when asked, at every file switch, or when B cannot be read
// any more. Every error about B names B. The window shows what it finds through
// the routines every page and cursor change take: the controller only holds the
// comparison together.

#include <QObject>
#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/file_pages.h"
#include "core/record_file.h"
#include "core/search_direction.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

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

// Which cells of a page differ from the compared file, by page index (0 to 255).
using page_differences = std::bitset<page_size>;

class Tcompare_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window it compares in.
    struct view {
        // Asks the user for B in the open dialog, as "Uporedi sa": its name
        // (bytes), or nothing when the dialog was cancelled.
        std::function<std::optional<std::string>()> pick_file;
        // The cursor's byte, counted from 0 in the file.
        std::function<std::int64_t()> cursor_offset;
        // The page on show, as loaded.
        std::function<const shown_page&()> page_on_show;
        // Shows a difference found: the byte at `offset` becomes the cursor's, its
        // page shown, as a find's match is.
        std::function<void(std::int64_t offset)> show_at;
        // Marks, with a find's mark, `count` cells of the page from page index
        // `first`, until the cursor or the page next changes.
        std::function<void(int first, int count)> mark_run;
        // Marks the cells of the page on show that differ (none: no comparison).
        std::function<void(const page_differences& cells)> mark_differences;
        // The file map's bins while the map is shown (none otherwise), and the
        // marks of those that hold a difference.
        std::function<std::vector<byte_range>()> map_bins;
        std::function<void(const std::vector<byte_range>& differing)> mark_map_differences;
    };

    // `window` is the parent of the progress dialog and the summary.
    Tcompare_controller(QWidget* window, view shown);
    ~Tcompare_controller() override;

    // commands
    // "Uporedi sa...": asks for B and compares the open file with it. All or
    // nothing: a B that cannot be opened, or whose bytes at the page on show
    // cannot be read, is refused with the error of an open naming B, and the
    // comparison that was on (or none) stays as it was.
    void compare_with();
    // "Zavrsi poredjenje": stops a running scan, closes B and takes the marks
    // away. Nothing compared: does nothing.
    void end();
    // "Sledeca razlika" / "Prethodna razlika": the first byte of the next
    // (previous) run of differing bytes after (before) the cursor's byte becomes
    // the cursor's, and the run is marked on its page. None left: the user is
    // told, and offered to go on from the other end.
    void next_difference(search_direction direction);
    // "Rezultat poredjenja": goes through the whole pair and shows the sizes,
    // whether the files are equal, the first difference and the numbers of
    // differing bytes and runs (summary_dialog()).
    void summarize();

    // notices
    // Another file is about to be shown: the comparison ends.
    void file_changed() override { end(); }
    // A page of A was shown: its differences are marked anew. When B cannot be
    // read any more, the comparison ends and the error is shown once the event on
    // hand is over: the page of A stays shown. A page of any other file than the
    // A the comparison began with is not compared.
    void page_shown() override;
    // The file map holds other bins, or was shown or hidden: which of them hold a
    // difference is found again.
    void map_changed();

    [[nodiscard]] bool comparing() const { return b_ != nullptr; }
    // B while comparing; null otherwise.
    [[nodiscard]] const compared_file* compared() const { return b_.get(); }
    // B's byte at page index `index` of the page on show; nothing where B has
    // ended or nothing is compared.
    [[nodiscard]] std::optional<std::uint8_t> compared_byte_at(int index) const;
    // What a screen reader hears of a cell of the page on show besides its byte:
    // "razlika, drugi fajl: " and B's byte where they differ; else nothing.
    [[nodiscard]] QString cell_note(int index) const;

    // The scan that runs (its progress dialog), if any.
    [[nodiscard]] bool scanning() const { return scan_.running(); }
    [[nodiscard]] Tjob_run* scan_run() const { return scan_.run(); }

signals:
    // A comparison began (true) or ended (false).
    void comparing_changed(bool comparing);

private:
    void start_scan(search_direction direction, std::int64_t start, bool wrapped);
    void not_found(search_direction direction, std::int64_t start, bool wrapped);
    void show_run(std::int64_t offset);
    // The scan's result, when B is still the file it compared (`compared`); a
    // failure that is B's (B gone, replaced or shrunk) ends the comparison and is
    // thrown naming B, any other is thrown as it is; B gone or replaced meanwhile
    // throws as well. Nothing when the comparison ended or changed meanwhile.
    template <typename Result>
    [[nodiscard]] Result* result_for_pair(job_outcome<Result>& outcome, const file_key& compared);
    // Marks the differences of the page on show against b_page_.
    void mark_page_differences();
    // The last byte the window can show of the pair: A's pages hold it.
    [[nodiscard]] std::int64_t last_shown() const;
    // Throws, naming B, when B's name no longer leads to B: it was deleted ("File
    // not found") or another file took its name ("File was replaced").
    void check_compared() const;
    // Whether a failed scan can be B's: B is gone, replaced or shorter than it was.
    [[nodiscard]] bool compared_failed() const;
    // Runs `body`; an io_error it throws is about B, and ends the comparison.
    void about_compared(const std::function<void()>& body);
    // Ends the comparison and shows `error` once the event on hand is over.
    void fail_later(std::exception_ptr error);
    void stop_jobs();

    QWidget* window_;
    view view_;
    std::unique_ptr<compared_file> b_;
    // The window's file the comparison began with: pages of any other are not
    // compared.
    file_key a_key_;
    // B's bytes at the page on show: b_length_ of them, fewer where B ends.
    std::array<std::uint8_t, page_size> b_page_{};
    std::size_t b_length_ = 0;
    page_differences page_differences_;
    Tjob_slot scan_;
    // The search for the map's bins that hold a difference, and those it found.
    Tjob_slot map_scan_;
    std::vector<byte_range> map_differences_;
};

}  // namespace vantrel
