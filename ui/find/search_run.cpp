/*
 * Runs find_in_file on a jthread while two timers drive a progress dialog on the window's thread.
 * A single-shot delay creates the dialog, and a repeating tick copies the atomically published
 * coverage into it. The worker posts its outcome to finish, which stops both timers, hides the
 * dialog and calls done. Cancelling and destruction both go through the thread's stop token.
 */
#include "ui/find/search_run.h"

#include <QProgressDialog>

namespace vantrel {
namespace {

// Progress is counted in thousandths: 3,000,000,000 bytes covered of 12,000,000,000 gives 3e9 *
// 1000 / 12e9 = 250.
constexpr int progress_steps = 1000;
constexpr int progress_tick_ms = 100;

}  // namespace

Tsearch_run::Tsearch_run(byte_pattern pattern, search_request request, record_file file, file_key searched,
                         QWidget* progress_parent, std::function<void(const search_outcome&)> done)
    : file_(std::move(file)), done_(std::move(done)), progress_parent_(progress_parent)
{
    progress_delay_.setSingleShot(true);
    progress_delay_.setInterval(progress_delay_ms);
    connect(&progress_delay_, &QTimer::timeout, this, &Tsearch_run::show_progress);
    progress_tick_.setInterval(progress_tick_ms);
    connect(&progress_tick_, &QTimer::timeout, this, &Tsearch_run::update_progress);
    progress_delay_.start();

    // The descriptor belongs to file_, which the run holds for as long as the thread can read from
    // it.
    request.fd = file_.descriptor();
    thread_ = std::jthread([this, pattern = std::move(pattern), request, searched](std::stop_token stop) {
        search_outcome outcome;
        outcome.searched = searched;
        try {
            outcome.result = find_in_file(pattern, request, stop, [this](std::int64_t covered, std::int64_t total) {
                // Relaxed order is enough, since the values are only shown and nothing else is
                // read through them.
                covered_.store(covered, std::memory_order_relaxed);
                total_.store(total, std::memory_order_relaxed);
            });
        } catch (...) {
            outcome.error = std::current_exception();
        }
        // Delivered on the window's thread; dropped if the run is gone by then.
        QMetaObject::invokeMethod(
            this, [this, outcome] { finish(outcome); }, Qt::QueuedConnection);
    });
}

Tsearch_run::~Tsearch_run()
{
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
    delete progress_;
}

QProgressDialog* Tsearch_run::progress_dialog() const
{
    return progress_;
}

void Tsearch_run::cancel()
{
    thread_.request_stop();
}

void Tsearch_run::show_progress()
{
    progress_ = new QProgressDialog(QStringLiteral("Trazim..."), QStringLiteral("Prekini"), 0, progress_steps,
                                    progress_parent_);
    progress_->setObjectName(QStringLiteral("dialog_trazim"));
    progress_->setWindowTitle(QStringLiteral("Trazi"));
    progress_->setWindowModality(Qt::WindowModal);
    // Zero because the delay timer already waited; with auto close and reset off, reaching the
    // maximum neither hides nor resets the dialog, which only finish does.
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    // Esc or the button: the search stops at its next read, within milliseconds.
    connect(progress_, &QProgressDialog::canceled, this, &Tsearch_run::cancel);
    connect(progress_, &QProgressDialog::rejected, this, &Tsearch_run::cancel);
    update_progress();
    progress_->show();
    progress_tick_.start();
}

void Tsearch_run::update_progress()
{
    if (!progress_)
        return;
    const std::int64_t total = total_.load(std::memory_order_relaxed);
    const std::int64_t covered = covered_.load(std::memory_order_relaxed);
    // Until the worker reports a total, the bar stays at 0.
    progress_->setValue(total > 0 ? static_cast<int>(covered * progress_steps / total) : 0);
}

void Tsearch_run::finish(const search_outcome& outcome)
{
    // Stopping the delay here means a search that ends within half a second never shows a dialog.
    progress_delay_.stop();
    progress_tick_.stop();
    if (progress_)
        progress_->hide();
    if (done_)
        done_(outcome);
}

}  // namespace vantrel
