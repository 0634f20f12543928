#pragma once
// Long jobs over the open file (a search, a copy, checksums, a comparison, the
// file map, a count) on a thread of their own, so that the window goes on
// painting. A part holds its job in a Tjob_slot and starts it with the core
// routine to run; the run takes a descriptor of its own on the open file and the
// file's key, shows a progress dialog with the share done and a way to stop when
// the job takes longer than half a second, hands partial results and then the
// result to the window's thread, and lets go of itself once the result is
// delivered. A job belongs to the file it read: what it gives, partial or final,
// is dropped when another file (or the same one at another size) is on show by
// then, and nothing of a run that was stopped ever arrives.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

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

// The open file as a job reads it: a descriptor of the job's own (kept open for
// as long as the job runs) and the file's key, which its result carries.
struct job_file {
    int fd = -1;
    file_key key;
};

// How a job that gives a `Result` ended: its result, or the error that ended it.
template <class Result>
struct job_outcome {
    std::optional<Result> result;
    std::exception_ptr error;

    // The result; the job's error thrown again when it ended in one.
    [[nodiscard]] Result& take()
    {
        if (error)
            std::rethrow_exception(error);
        return *result;
    }
};

// One job on its thread. Made and owned by a Tjob_slot.
class Tjob_run : public QObject {
    Q_OBJECT
public:
    using work_fn = std::function<void(const job_file&, std::stop_token, const job_progress&)>;
    using finish_fn = std::function<void(std::exception_ptr error)>;

    // A job on the open file (throws when none is open); nothing runs until begin().
    // `progress_parent` is the window the progress dialog belongs to.
    Tjob_run(job_texts texts, QWidget* progress_parent);
    // Stops the job and waits for its thread: nothing of it arrives after this.
    ~Tjob_run() override;

    // Runs `work` on the job's thread. `finish` runs on the window's thread once the
    // work has returned, through guarded(): with the error the work threw, if any.
    // `released` runs just before it: the holder lets go of the run, which is
    // deleted after `finish`.
    void begin(work_fn work, finish_fn finish, std::function<void()> released);

    // From the job's thread: runs `deliver` on the window's thread, through
    // guarded(), unless the run is gone by then or its file is no longer on show.
    void post(std::function<void()> deliver);

    // Asks the job to stop; `finish` then runs once the work has returned.
    void cancel();

    // The file the job reads.
    [[nodiscard]] const file_key& file() const { return file_.key; }
    // The progress dialog, once it came up (for tests).
    [[nodiscard]] QProgressDialog* progress_dialog() const;

    // How long a job runs before its progress dialog comes up.
    static constexpr int progress_delay_ms = 500;

private:
    void show_progress();
    void update_progress();
    void deliver(std::exception_ptr error);
    [[nodiscard]] bool for_file_on_show() const;

    job_texts texts_;
    QWidget* progress_parent_;
    record_file descriptor_;
    job_file file_;
    finish_fn finish_;
    std::function<void()> released_;
    QPointer<QProgressDialog> progress_;
    QTimer progress_delay_;
    QTimer progress_tick_;
    std::atomic<std::int64_t> covered_{0};
    std::atomic<std::int64_t> total_{0};
    std::jthread thread_;  // last: stopped and joined first, before what it uses goes
};

// A part's one job at a time: starting one stops the one that ran, and stop() or
// the slot's end stops it and waits for its thread.
class Tjob_slot {
public:
    Tjob_slot() = default;
    ~Tjob_slot() { stop(); }
    Tjob_slot(const Tjob_slot&) = delete;
    Tjob_slot& operator=(const Tjob_slot&) = delete;

    [[nodiscard]] bool running() const { return run_ != nullptr; }
    // The run (its progress dialog), for tests; null when none runs.
    [[nodiscard]] Tjob_run* run() const { return run_.get(); }
    // Stops the run and waits for its thread; nothing of it arrives.
    void stop() { run_.reset(); }

    template <class Result>
    using work_of = std::function<Result(const job_file&, std::stop_token, const job_progress&)>;
    template <class Result>
    using done_of = std::function<void(job_outcome<Result>)>;

    // Runs `work` over the open file; `done` gets its outcome on the window's
    // thread, through guarded().
    template <class Result>
    void start(job_texts texts, QWidget* progress_parent, work_of<Result> work, done_of<Result> done);

    // A job that tells what it finds as it goes: `work` calls its last argument
    // with each partial result, and `take` gets them on the window's thread in
    // batches, in order, before `done`. However fast they come, at most one
    // delivery waits in the window's queue.
    template <class Partial>
    using tell_fn = std::function<void(Partial)>;
    template <class Result, class Partial>
    using telling_work_of =
        std::function<Result(const job_file&, std::stop_token, const job_progress&, const tell_fn<Partial>&)>;
    template <class Result, class Partial>
    void start(job_texts texts, QWidget* progress_parent, telling_work_of<Result, Partial> work,
               std::function<void(std::vector<Partial>)> take, done_of<Result> done);

private:
    void begin(Tjob_run::work_fn work, Tjob_run::finish_fn finish);

    std::unique_ptr<Tjob_run> run_;
};

template <class Result>
void Tjob_slot::start(job_texts texts, QWidget* progress_parent, work_of<Result> work, done_of<Result> done)
{
    stop();
    run_ = std::make_unique<Tjob_run>(std::move(texts), progress_parent);
    // Written by the job's thread before its end is posted to the window's.
    auto result = std::make_shared<std::optional<Result>>();
    begin(
        [result, work = std::move(work)](const job_file& file, std::stop_token stop, const job_progress& progress) {
            *result = work(file, std::move(stop), progress);
        },
        [result, done = std::move(done)](std::exception_ptr error) {
            done({error ? std::nullopt : std::move(*result), error});
        });
}

template <class Result, class Partial>
void Tjob_slot::start(job_texts texts, QWidget* progress_parent, telling_work_of<Result, Partial> work,
                      std::function<void(std::vector<Partial>)> take, done_of<Result> done)
{
    // What the job's thread hands the window's: the partials since the window last
    // took them, and whether a delivery of them waits in the window's queue.
    struct inbox {
        std::mutex mutex;
        std::vector<Partial> pending;
        bool queued = false;
    };
    stop();
    run_ = std::make_unique<Tjob_run>(std::move(texts), progress_parent);
    auto box = std::make_shared<inbox>();
    Tjob_run* run = run_.get();
    const auto hand_over = [box, take = std::move(take)] {
        std::vector<Partial> batch;
        {
            const std::lock_guard lock(box->mutex);
            batch.swap(box->pending);
            box->queued = false;
        }
        take(std::move(batch));
    };
    const tell_fn<Partial> tell = [box, run, hand_over](Partial partial) {
        const std::lock_guard lock(box->mutex);
        box->pending.push_back(std::move(partial));
        if (!std::exchange(box->queued, true))
            run->post(hand_over);
    };
    auto result = std::make_shared<std::optional<Result>>();
    begin([result, work = std::move(work),
           tell](const job_file& file, std::stop_token stop,
                 const job_progress& progress) { *result = work(file, std::move(stop), progress, tell); },
          [result, done = std::move(done)](std::exception_ptr error) {
              done({error ? std::nullopt : std::move(*result), error});
          });
}

}  // namespace vantrel
