#pragma once
// "Nadji sve": every match of a pattern or a byte expression in the open file
// (or the selection), listed in the "Nadjeno" pane as the job finds them. The
// find dialog asks (find/find_dialog.h), the core lists (core/find_all.h) on a
// thread of its own (base/job_run.h) and hands the matches over in batches, so
// the list fills while it runs; the controller keeps the list, marks the bins of
// the file map that hold a match, and shows a row's match through the window's
// routines when the user picks it. The list belongs to the file it was made of:
// file_changed() stops the job and empties it.

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/byte_range.h"
#include "core/find_all.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"
#include "ui/find/text_pattern.h"

class QWidget;

namespace vantrel {

class Tresults_model;
class Tresults_pane;
class Ttool_pane;

class Tresults_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection a list may be limited
    // to (nothing: none); a way to show a match, as a find shows one (the byte at
    // `offset` becomes the cursor's and `length` bytes from it are marked; the
    // selection stays when `in_selection`, else it goes); and the file map's bins
    // while it is shown (none otherwise), with a way to mark those that hold a
    // match.
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<void(std::int64_t offset, int length, bool in_selection)> show_found;
        std::function<std::vector<byte_range>()> map_bins;
        std::function<void(std::vector<byte_range> holding)> mark_map;
    };

    // `window` is the parent of the pane, the dialog and the jobs' progress.
    Tresults_controller(QWidget* window, view shown);
    ~Tresults_controller() override;

    // The tool pane (the window docks it), its content and its rows.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Tresults_pane* pane() const { return pane_; }
    [[nodiscard]] Tresults_model* model() const { return model_; }

    // commands
    // "Nadji sve...": asks what to find (the find dialog, without a direction),
    // shows the pane (the focus in its list) and lists every match in the file, or in the selection with
    // "U izabranom" (said when nothing is selected). The list of an earlier run
    // goes first. A pattern that is no pattern is refused at once, an expression
    // the engine refuses by the job; either way in the error box. Nothing while a
    // list is being made.
    void find_all();
    // Shows row `row`'s match (a click or Enter on it).
    void go_to_row(int row);
    // Puts the rows selected in the list, or the whole list when none is, on the
    // clipboard as text, by a job: one line a match, its columns as the list
    // shows them with a tab between ("4096\t0x1000\t3\t41 62 43\tAbC").
    void copy();

    // notices
    // Another file is about to be shown, or the same one read again: the jobs are
    // stopped and waited for, and the list and its marks go.
    void file_changed() override;
    // The file map holds other bins, or was shown or hidden: the bins that hold a
    // match are found again.
    void map_changed();

    // The matches listed.
    [[nodiscard]] const std::vector<byte_range>& matches() const;
    // Lists at most `limit` matches from the next run on (find_all_limit unless a
    // test wants the limit reached sooner).
    void set_limit(std::size_t limit) { limit_ = limit; }

    // The job that lists, if one runs (its progress dialog), and the copy's.
    [[nodiscard]] bool running() const { return job_.running(); }
    [[nodiscard]] Tjob_run* job_run() const { return job_.run(); }
    [[nodiscard]] bool copying() const { return copy_job_.running(); }
    // Stops the jobs and waits for their threads.
    void stop();

private:
    void start(const find_request& request, std::optional<byte_range> within);
    void take(std::span<const byte_range> found);
    // Marks the bins of the map that hold the matches from `first_unmarked_` on.
    void mark_new_matches();
    void clear();

    QWidget* window_;
    view view_;
    Tresults_model* model_;
    Ttool_pane* dock_;
    Tresults_pane* pane_;
    std::optional<find_request> last_request_;
    // Whether the list was limited to the selection: its matches are shown
    // within it.
    bool in_selection_ = false;
    std::size_t limit_ = find_all_limit;
    // The map's bins, which of them hold a match, and the matches looked at so far.
    std::vector<byte_range> bins_;
    std::vector<bool> bins_holding_;
    std::size_t first_unmarked_ = 0;
    Tjob_slot job_;
    Tjob_slot copy_job_;
};

}  // namespace vantrel
