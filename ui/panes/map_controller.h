#pragma once
// The file map of the open file: its bins, the jobs that fill them, the marks on
// it, and where a click on it leads. The first picture (a sample of every bin,
// core/file_map.h) and then the refinement (every byte read once) run one after
// the other on a thread of their own (base/job_run.h), with no progress dialog:
// each bin is drawn as soon as it is known, and the window keeps painting. The
// map is made only while its pane is shown; hiding the pane stops the job.
//
// A map belongs to the file it read: file_changed() stops and joins the job and
// drops every bin and mark of the earlier file, and a bin the job found after
// that never reaches the strip; the map of the file shown next begins with its
// first page.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "core/byte_range.h"
#include "core/file_map.h"
#include "core/record_file.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"
#include "ui/panes/map_texts.h"

class QWidget;

namespace vantrel {

class Tmap_pane;
class Tmap_strip;
class Ttool_pane;

class Tmap_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: a page to show (as the slider's
    // page change shows it, the cursor's cell kept), and a number of pages to turn
    // (1 as "Sledeci" does, -1 as "Prethodni").
    struct view {
        std::function<void(std::int32_t page)> show_page;
        std::function<void(int pages)> turn;
    };

    // How far the map of the open file has come.
    enum class stage {
        none,      // no map: no file, the pane hidden, or waiting for the strip's size
        sampling,  // the first picture is being made
        refining,  // every byte is being read
        done,      // every bin is final
        stopped,   // the pane was hidden before the map was done
        failed,    // a read failed; the pane says why
    };

    // `window` is the parent of the pane.
    Tmap_controller(QWidget* window, view shown);
    ~Tmap_controller() override;

    // The tool pane (the window docks it) and its content.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Tmap_pane* pane() const { return pane_; }
    [[nodiscard]] Tmap_strip* strip() const;

    // Whether the pane is shown: a map of the open file is made while it is, and
    // a job that runs stops when it is hidden.
    [[nodiscard]] bool shown() const { return shown_; }

    // notices
    // Another file is about to be shown, or the same one read again: the job is
    // stopped and waited for, and the bins and the marks of the earlier file go.
    void file_changed() override;
    // The page on show gets the page mark; the first page of a file begins its map.
    void page_shown() override;

    // Stops the job and waits for its thread.
    void stop();
    // Marks the bins holding any of `ranges` with a mark of `kind` (the selection,
    // the differences of a comparison), in place of that kind's earlier marks.
    void set_marks(map_mark kind, std::vector<byte_range> ranges);
    // A find showed `length` bytes at `offset`: the last kept_matches places are
    // marked.
    void note_match(std::int64_t offset, int length);
    static constexpr std::size_t kept_matches = 16;

    [[nodiscard]] stage map_stage() const { return stage_; }
    // A job runs.
    [[nodiscard]] bool running() const { return job_.running(); }

signals:
    // The strip holds other bins now (another file, another size, none): marks
    // computed for the earlier ones are of no use.
    void bins_changed();

private:
    void set_shown(bool shown);
    void rows_changed(int rows);
    // Makes the map anew for the open file at the strip's rows, if the pane is
    // shown; else leaves the strip empty.
    void restart();
    void show_stage();
    void go_to(std::int64_t offset);

    view view_;
    Ttool_pane* dock_;
    Tmap_pane* pane_;
    bool shown_ = false;
    int rows_ = 0;
    stage stage_ = stage::none;
    int refined_bins_ = 0;
    // The file and bins of the map the strip holds; none while it holds none.
    std::optional<file_key> map_key_;
    QString error_;  // what stopped the last job, when it failed
    std::deque<byte_range> matches_;
    QTimer resized_;  // a new size of the strip settles before the map is made anew
    Tjob_slot job_;
};

}  // namespace vantrel
