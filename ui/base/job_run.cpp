/*
 * Runs one job on a std::jthread and carries its progress and its end back to the window's thread
 * by queued calls. The constructor takes a descriptor and the open file's key. begin() starts the
 * delay timer and the thread. The thread stores progress in two atomics that a 100 ms timer copies
 * into the dialog. The thread's end is queued to deliver(), which stops the timers, releases the
 * run from its slot and schedules its deletion.
 */
#include "ui/base/job_run.h"

#include <QProgressDialog>

#include "core/file_pages.h"
#include "ui/base/error_box.h"

namespace vantrel {
namespace {

constexpr int progress_steps = 1000;
constexpr int progress_tick_ms = 100;

}  // namespace

Tjob_run::Tjob_run(job_texts texts, QWidget* progress_parent)
    : texts_(std::move(texts)), progress_parent_(progress_parent), descriptor_(share_page_file())
{
    // A missing key becomes file_key{}, the value that for_file_on_show() later compares with
    // open_file_key().
    const std::optional<file_key> key = open_file_key();
    file_ = {descriptor_.descriptor(), key.value_or(file_key{})};
    progress_delay_.setSingleShot(true);
    progress_delay_.setInterval(progress_delay_ms);
    connect(&progress_delay_, &QTimer::timeout, this, &Tjob_run::show_progress);
    progress_tick_.setInterval(progress_tick_ms);
    connect(&progress_tick_, &QTimer::timeout, this, &Tjob_run::update_progress);
}

Tjob_run::~Tjob_run()
{
    // The stop request comes before the join, so work that checks its stop token returns early and
    // the join does not wait for the whole job.
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
    delete progress_;
}

void Tjob_run::begin(work_fn work, finish_fn finish, std::function<void()> released)
{
    finish_ = std::move(finish);
    released_ = std::move(released);
    // With no label the delay timer never starts, so show_progress() never runs and no dialog
    // appears.
    if (!texts_.label.isEmpty())
        progress_delay_.start();
    thread_ = std::jthread([this, work = std::move(work)](std::stop_token stop) {
        std::exception_ptr error;
        try {
            work(file_, std::move(stop), [this](std::int64_t covered, std::int64_t total) {
                covered_.store(covered, std::memory_order_relaxed);
                total_.store(total, std::memory_order_relaxed);
            });
        } catch (...) {
            error = std::current_exception();
        }
        // Delivered on the window's thread; dropped if the run is gone by then.
        QMetaObject::invokeMethod(
            this, [this, error] { deliver(error); }, Qt::QueuedConnection);
    });
}

void Tjob_run::post(std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver)] {
            if (for_file_on_show())
                guarded(deliver);
        },
        Qt::QueuedConnection);
}

QProgressDialog* Tjob_run::progress_dialog() const
{
    return progress_;
}

void Tjob_run::cancel()
{
    thread_.request_stop();
}

bool Tjob_run::for_file_on_show() const
{
    return open_file_key() == file_.key;
}

void Tjob_run::show_progress()
{
    // The dialog is a child of progress_parent. Because progress_ is a QPointer, it turns null if
    // the parent deletes the dialog first.
    progress_ = new QProgressDialog(texts_.label, QStringLiteral("Prekini"), 0, progress_steps, progress_parent_);
    progress_->setObjectName(texts_.object_name);
    progress_->setWindowTitle(texts_.title);
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // Esc or the button: the job stops at its next read, within milliseconds.
    connect(progress_, &QProgressDialog::canceled, this, &Tjob_run::cancel);
    connect(progress_, &QProgressDialog::rejected, this, &Tjob_run::cancel);
    update_progress();
    progress_->show();
    progress_tick_.start();
}

void Tjob_run::update_progress()
{
    if (!progress_)
        return;
    const std::int64_t total = total_.load(std::memory_order_relaxed);
    const std::int64_t covered = covered_.load(std::memory_order_relaxed);
    // The share done is scaled to 0..1000: 3 of 12 covered gives 3*1000/12 = 250, and an unknown
    // total of 0 shows 0.
    progress_->setValue(total > 0 ? static_cast<int>(covered * progress_steps / total) : 0);
}

void Tjob_run::deliver(std::exception_ptr error)
{
    progress_delay_.stop();
    progress_tick_.stop();
    if (progress_)
        progress_->hide();
    // The holder lets go first, so that `finish` may start the part's next job.
    const finish_fn finish = std::move(finish_);
    const bool counts = for_file_on_show();
    if (released_)
        released_();
    // deleteLater() is used instead of delete because this method is still running on the object,
    // which its slot has just released.
    deleteLater();
    if (finish && counts)
        guarded([&] { finish(error); });
}

void Tjob_slot::begin(Tjob_run::work_fn work, Tjob_run::finish_fn finish)
{
    // Here released only gives up ownership without deleting, and the run deletes itself in
    // deliver().
    run_->begin(std::move(work), std::move(finish), [this] { (void)run_.release(); });
}

}  // namespace vantrel
