#pragma once
// The histogram pane's counts: of the page on show (counted from the bytes the
// table shows, so that the two never disagree), of the selection or of the whole
// file (counted by a job on a thread of its own, base/job_run.h, with the
// progress dialog when it takes longer than half a second). The counts of the
// file and of the selection are kept until the file or the selection changes.
// Nothing is counted while the pane is hidden.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/byte_range.h"
#include "core/byte_stats.h"
#include "core/file_pages.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"
#include "ui/panes/histogram_pane.h"

class QWidget;

namespace vantrel {

class Ttool_pane;

class Thistogram_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the page on show, as it was
    // loaded to be shown.
    struct view {
        std::function<const shown_page&()> page_on_show;
    };

    // `window` is the parent of the pane and of the count's progress.
    Thistogram_controller(QWidget* window, view shown);
    ~Thistogram_controller() override;

    // The tool pane (the window docks it) and its content.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Thistogram_pane* pane() const { return pane_; }

    // Whether the pane is shown: its counts are kept up to date, and a count that
    // runs stops when it is hidden.
    [[nodiscard]] bool shown() const { return shown_; }
    // Counts `source` from now on, as the pane's choice does.
    void set_source(histogram_source source);

    // notices
    // Another page is on show, or the page was shown again.
    void page_shown() override;
    // The selection is now `selection` (none: nothing selected). A count of it
    // starts once it has held for a moment, so that a selection that grows under
    // the user's drag is not counted at every step.
    void set_selection(std::optional<byte_range> selection);
    static constexpr int selection_settle_ms = 150;

    // Another file is on show, or the same one read again: a running count is
    // stopped and waited for, and the counts of the earlier file and the
    // selection go.
    void file_changed() override;
    // Stops a running count and waits for its thread.
    void stop();

    // A count runs; its run (progress dialog), for tests.
    [[nodiscard]] bool counting() const { return job_.running(); }
    [[nodiscard]] Tjob_run* count_run() const { return job_.run(); }

private:
    void set_shown(bool shown);
    // Brings the chart up to date for the pane's source.
    void recount();
    void count_range(const byte_range& range, bool whole_file);
    [[nodiscard]] QString range_status(const byte_range& range, bool whole_file) const;

    QWidget* window_;
    view view_;
    Ttool_pane* dock_;
    Thistogram_pane* pane_;
    bool shown_ = false;
    std::optional<byte_range> selection_;
    // What a job counted, kept until the file or the range changes: the whole
    // file's counts, and those of the range last selected.
    struct counted {
        byte_range range;
        byte_histogram counts;
    };
    std::optional<counted> file_counts_;
    std::optional<counted> selection_counts_;
    QTimer selection_settled_;
    bool stale_ = false;  // the counts on show are of the file shown before
    Tjob_slot job_;
};

}  // namespace vantrel
