#pragma once
// One search of the open file, on a thread of its own so that the window goes on
// painting: a progress dialog with the share done and a way to cancel comes up
// when it takes longer than half a second. Destroying the run cancels the search
// and waits for its thread: nothing outlives it.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "core/byte_search.h"
#include "core/record_file.h"

class QProgressDialog;
class QWidget;

namespace vantrel {

// How a search ended: its result, or the error that ended it, and the file it
// searched: a result for any other file is not shown.
struct search_outcome {
    search_result result;
    std::exception_ptr error;  // set when the search failed (a read error)
    file_key searched;
};

class Tsearch_run : public QObject {
    Q_OBJECT
public:
    // Searches `file` (a descriptor of the run's own on the file `searched`) for
    // `pattern` as `request` says (its fd is taken from `file`). `done` runs on the window's thread when
    // the search ends, unless the run was destroyed first; `progress_parent` is
    // the window the progress dialog belongs to.
    Tsearch_run(byte_pattern pattern, search_request request, record_file file, file_key searched,
                QWidget* progress_parent,
                std::function<void(const search_outcome&)> done);
    ~Tsearch_run() override;

    // Asks the search to stop; `done` then runs with a cancelled result.
    void cancel();

    // The progress dialog, once it came up (for tests).
    [[nodiscard]] QProgressDialog* progress_dialog() const;

    // How long a search runs before its progress dialog comes up.
    static constexpr int progress_delay_ms = 500;

private:
    void show_progress();
    void update_progress();
    void finish(const search_outcome& outcome);

    record_file file_;
    std::function<void(const search_outcome&)> done_;
    QWidget* progress_parent_;
    QPointer<QProgressDialog> progress_;
    QTimer progress_delay_;
    QTimer progress_tick_;
    std::atomic<std::int64_t> covered_{0};
    std::atomic<std::int64_t> total_{0};
    std::jthread thread_;  // last: stopped and joined first, before what it uses goes
};

}  // namespace vantrel
