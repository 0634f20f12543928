#pragma once
// A long job over the open file (a search, checksums, a comparison, the file map)
// on a thread of its own, so that the window goes on painting: a progress dialog
// with the share done and a way to cancel comes up when it takes longer than half
// a second. Destroying the run cancels the job and waits for its thread: nothing
// outlives it. A job belongs to the file it read: what it gives is dropped when
// another file (or the same one at another size) is on show by the time it ends.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "core/long_job.h"
#include "core/record_file.h"

class QProgressDialog;
class QWidget;

namespace vantrel {

// What the progress dialog says: its window title ("Trazi"), its label
// ("Trazim..."), and its object name. A job with no label shows no dialog: one the
// user does not wait for, such as the file map's refinement.
struct job_texts {
    QString title;
    QString label;
    QString object_name;
};

class Tjob_run : public QObject {
    Q_OBJECT
public:
    // Runs `work` on a thread of its own, on the file `read` (the open file when
    // the job starts). `finish` runs on the window's thread when the work ends,
    // unless the run was destroyed first: with the error the work threw, if any,
    // and whether the file on show is still `read`. `progress_parent` is the
    // window the progress dialog belongs to.
    using work_fn = std::function<void(std::stop_token, const job_progress&)>;
    using finish_fn = std::function<void(std::exception_ptr error, bool for_file_on_show)>;
    Tjob_run(job_texts texts, QWidget* progress_parent, file_key read, work_fn work, finish_fn finish);
    ~Tjob_run() override;

    // Asks the job to stop; `finish` then runs once the work has returned.
    void cancel();

    // The progress dialog, once it came up (for tests).
    [[nodiscard]] QProgressDialog* progress_dialog() const;

    // How long a job runs before its progress dialog comes up.
    static constexpr int progress_delay_ms = 500;

private:
    void show_progress();
    void update_progress();
    void deliver(std::exception_ptr error);

    job_texts texts_;
    QWidget* progress_parent_;
    file_key read_;
    finish_fn finish_;
    QPointer<QProgressDialog> progress_;
    QTimer progress_delay_;
    QTimer progress_tick_;
    std::atomic<std::int64_t> covered_{0};
    std::atomic<std::int64_t> total_{0};
    std::jthread thread_;  // last: stopped and joined first, before what it uses goes
};

// How a job that gives a `Result` ended: its result, or the error that ended it;
// neither when it was cancelled, or when its file is no longer the one on show.
template <class Result>
struct job_outcome {
    std::optional<Result> result;
    std::exception_ptr error;
};

// Starts `work`, a job that gives a Result, on the open file `read`; `done` gets
// its outcome on the window's thread (see Tjob_run).
template <class Result>
[[nodiscard]] std::unique_ptr<Tjob_run> start_job(job_texts texts, QWidget* progress_parent, file_key read,
                                                  std::function<Result(std::stop_token, const job_progress&)> work,
                                                  std::function<void(job_outcome<Result>)> done)
{
    // Written by the job's thread before its end is posted to the window's.
    auto result = std::make_shared<std::optional<Result>>();
    return std::make_unique<Tjob_run>(
        std::move(texts), progress_parent, read,
        [result, work = std::move(work)](std::stop_token stop, const job_progress& progress) {
            *result = work(std::move(stop), progress);
        },
        [result, done = std::move(done)](std::exception_ptr error, bool for_file_on_show) {
            if (!for_file_on_show)
                done({});
            else
                done({error ? std::nullopt : std::move(*result), error});
        });
}

}  // namespace vantrel
