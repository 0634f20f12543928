#pragma once
// The strings of the open file ("Niske"): the runs of printable characters of
// the whole file or of the selection, in the kinds ticked, listed by a job
// (core/file_strings.h) on a thread of its own (base/job_run.h): the list fills
// as the job goes, with the progress dialog when it takes longer than half a
// second, and stops at default_most_strings strings, saying so. The list keeps
// each string's place, length and kind; its text is read when its row is shown.
// A filter keeps the strings whose text (as shown) holds a text, in any letter
// case: the job reads each string's text as it lists it.
//
// The strings are listed only while the pane is shown, again when a choice
// changes (once it has held for a moment) or "Trazi" is pressed. A list belongs
// to the file it read: file_changed() stops its job and drops it, and nothing of
// that job reaches the list after.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/byte_range.h"
#include "core/file_strings.h"
#include "core/record_file.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

class Tstrings_model;
class Tstrings_pane;
class Ttool_pane;

class Tstrings_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none),
    // and a way to show a string: its first byte becomes the cursor's, its page
    // shown, and its bytes on that page framed.
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<void(std::int64_t offset, int length)> show_string;
    };

    // `window` is the parent of the pane and of the jobs' progress.
    Tstrings_controller(QWidget* window, view shown);
    ~Tstrings_controller() override;

    // The tool pane (the window docks it), its content and its rows.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Tstrings_pane* pane() const { return pane_; }
    [[nodiscard]] Tstrings_model* model() const { return model_; }

    // Lists the strings now, for the pane's choices ("Trazi").
    void relist();
    // The string of row `row` is shown in the table.
    void go_to_row(int row);
    // The selected rows (all of them, with none selected) on the clipboard, a line
    // each: offset, hex offset, length, kind and the whole text, tab between.
    void copy();

    // notices
    // Another file is about to be shown, or the same one read again: the jobs are
    // stopped and waited for, and the list goes.
    void file_changed() override;
    // A new file's strings are listed once its first page is shown.
    void page_shown() override;
    // The selection is now `selection`: the strings of it are listed again once it
    // has held for a moment, when they are the ones shown.
    void set_selection(std::optional<byte_range> selection);
    static constexpr int settle_ms = 300;

    // Stops the jobs and waits for their threads.
    void stop();
    // A listing runs, or is about to once a choice has held; its run (progress
    // dialog), for tests.
    [[nodiscard]] bool listing() const { return job_.running() || settled_.isActive(); }
    [[nodiscard]] Tjob_run* listing_run() const { return job_.run(); }
    // A copy runs.
    [[nodiscard]] bool copying() const { return copy_job_.running(); }

private:
    void set_shown(bool shown);
    void choice_changed();
    // The list's line: how many strings, of what, and how the job ended.
    void show_count();

    QWidget* window_;
    view view_;
    Ttool_pane* dock_;
    Tstrings_pane* pane_;
    Tstrings_model* model_;
    bool shown_ = false;
    std::optional<byte_range> selection_;
    // The file the list is of, and what was asked of it; nothing while no list is
    // on show or being made.
    std::optional<file_key> list_key_;
    QString listed_range_;  // "Ceo fajl" or "Izbor 0x.. do 0x.."
    QString listed_filter_;
    std::optional<strings_result> last_result_;
    // The descriptor the rows' texts are read through, of the file listed.
    std::optional<record_file> reader_;
    QTimer settled_;
    Tjob_slot job_;
    Tjob_slot copy_job_;
};

}  // namespace vantrel
