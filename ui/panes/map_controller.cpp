/*
 * Makes the file map in a background job: a sampling pass fills every bin quickly, then a refining
 * pass reads the file and replaces the bins. Updates are batched to the window's thread and drawn
 * into the strip. The map is kept under the open file's key and its bin count, and it is made anew
 * when either changes. Hiding the pane stops the job, and a new size waits for the resize timer.
 * The stage drives the pane's status line, and the strip carries its page, selection, difference
 * and match marks.
 */
#include "ui/panes/map_controller.h"

#include <QAction>
#include <QWidget>
#include <exception>

#include "core/file_pages.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/panes/map_pane.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {

namespace {

// How long the strip's size must hold before the map is made anew for it.
constexpr int resize_settle_ms = 200;

}  // namespace

// A bin the job found, on its way to the window's thread.
struct bin_update {
    int bin;
    bin_summary summary;
    // True for a bin from the sampling pass, false for one from the refining pass.
    bool sampled;
};

Tmap_controller::Tmap_controller(QWidget* window, view shown)
    : QObject(window),
      view_(std::move(shown)),
      dock_(new Ttool_pane(QStringLiteral("Mapa"), QStringLiteral("panel_mapa"), window)),
      pane_(new Tmap_pane(dock_))
{
    dock_->setWidget(pane_);
    connect(dock_, &QDockWidget::visibilityChanged, this,
            [this](bool shown) { guarded([this, shown] { set_shown(shown); }); });
    strip()->set_on_go_to([this](std::int64_t offset) { go_to(offset); });
    strip()->set_on_turn([this](int pages) {
        // `turn` is optional; without it the strip's turns do nothing.
        if (view_.turn)
            view_.turn(pages);
    });
    // Entries from Qt (a resize, a timer): their errors end in the error box.
    strip()->set_on_rows_changed([this](int rows) { guarded([this, rows] { rows_changed(rows); }); });
    // Each new size restarts the single-shot timer, so only a size held for 200 ms starts a new
    // map.
    resized_.setSingleShot(true);
    resized_.setInterval(resize_settle_ms);
    connect(&resized_, &QTimer::timeout, this, [this] { guarded([this] { restart(); }); });
}

Tmap_controller::~Tmap_controller() = default;

Tmap_strip* Tmap_controller::strip() const
{
    return pane_->strip();
}

void Tmap_controller::set_shown(bool shown)
{
    // A repeated visibility notice changes nothing.
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (!shown) {
        // A running job is stopped and the status says so; a map that is done is left as it is.
        if (job_.running()) {
            stop();
            stage_ = stage::stopped;
            show_stage();
        }
        return;
    }
    // A map of this very file at this size that is done, or still being made,
    // stays; anything else is made anew.
    const bool kept = map_key_ && map_key_ == open_file_key() && (stage_ == stage::done || job_.running()) &&
                      map_bins(podaci.file_size, rows_).count() == strip()->bins().count();
    if (!kept)
        restart();
}

void Tmap_controller::file_changed()
{
    // The job stops and the key is forgotten, so the next restart treats the file as new.
    stop();
    map_key_.reset();
    matches_.clear();
    for (const map_mark kind : {map_mark::selection, map_mark::difference, map_mark::match})
        strip()->set_marks(kind, {});
    strip()->reset(map_bins(0, 0));
    stage_ = stage::none;
    show_stage();
    emit bins_changed();
}

void Tmap_controller::page_shown()
{
    const std::int32_t page = podaci.current_page;
    // Page 0 or less, or an empty file, means no page mark.
    if (page <= 0 || podaci.file_size <= 0)
        strip()->set_marks(map_mark::page, {});
    else
        strip()->set_marks(map_mark::page, {clipped({page_start(page), page_size}, podaci.file_size)});
    // The map belongs to another file, or to none.
    if (shown_ && map_key_ != open_file_key())
        restart();
}

void Tmap_controller::stop()
{
    resized_.stop();
    job_.stop();
}

void Tmap_controller::rows_changed(int rows)
{
    if (rows == rows_)
        return;
    // A height of 0 means the strip had no size yet.
    const bool first = rows_ == 0;
    rows_ = rows;
    if (!shown_ || podaci.file_name.empty())
        return;
    // The same bin count at the new height needs no new map.
    if (map_key_ && map_bins(podaci.file_size, rows).count() == strip()->bins().count())
        return;  // the same bins: the strip draws them at its new size
    // The first size at once, so that the first picture comes soon; a size that
    // changes under the user's drag settles first.
    if (first)
        restart();
    else
        resized_.start();
}

void Tmap_controller::restart()
{
    stop();
    const std::optional<file_key> key = open_file_key();
    if (!key || map_key_ != key) {
        // Nothing of another file's map stays, shown or not.
        map_key_.reset();
        strip()->reset(map_bins(0, 0));
        stage_ = stage::none;
        show_stage();
        emit bins_changed();
    }
    // After the wipe: no map while hidden, with no file, or before the strip has a height.
    if (!shown_ || !key || rows_ <= 0)
        return;
    const map_bins bins(podaci.file_size, rows_);
    strip()->reset(bins);
    emit bins_changed();
    map_key_ = key;
    stage_ = stage::sampling;
    refined_bins_ = 0;
    error_.clear();
    show_stage();

    // Sampling comes first and refining second; only refining reports progress.
    job_.start<map_result, bin_update>(
        {QStringLiteral("Mapa"), QString(), QStringLiteral("posao_mapa")}, pane_,
        [bins](const job_file& file, std::stop_token stop, const job_progress& progress,
               const Tjob_slot::tell_fn<bin_update>& tell) {
            const auto report = [&tell](bool sampled) {
                return [&tell, sampled](int bin, const bin_summary& summary) { tell({bin, summary, sampled}); };
            };
            const map_result first = sample_file_map(file.fd, bins, report(true), stop);
            // A cancelled sampling skips refining.
            if (first.cancelled)
                return first;
            map_result all = refine_file_map(file.fd, bins, report(false), stop, progress);
            // Both passes' reads are counted in the result.
            all.bytes_read += first.bytes_read;
            return all;
        },
        [this](std::vector<bin_update> updates) {
            for (const bin_update& update : updates) {
                strip()->set_bin(update.bin, update.summary, update.sampled);
                if (!update.sampled) {
                    stage_ = stage::refining;
                    // The last refined bin's number plus one gives bins done: bin 255 of 1024
                    // gives 256, which reads "Citam: 25 %".
                    refined_bins_ = update.bin + 1;
                }
            }
            show_stage();
        },
        [this](job_outcome<map_result> outcome) {
            if (outcome.error) {
                stage_ = stage::failed;
                error_ = error_text(outcome.error);
            } else if (!outcome.result->cancelled) {
                stage_ = stage::done;
            }
            show_stage();
        });
}

void Tmap_controller::show_stage()
{
    switch (stage_) {
    case stage::none: pane_->set_status(QString()); break;
    case stage::sampling: pane_->set_status(QStringLiteral("Uzorkujem...")); break;
    case stage::refining: {
        // At least 1, so that a strip with no bins does not divide by zero.
        const int count = std::max(1, strip()->bins().count());
        pane_->set_status(QStringLiteral("Citam: %1 %").arg(std::int64_t{refined_bins_} * 100 / count));
        break;
    }
    case stage::done: pane_->set_status(QStringLiteral("Procitano")); break;
    case stage::stopped: pane_->set_status(QStringLiteral("Zaustavljeno")); break;
    case stage::failed: pane_->set_status(error_); break;
    }
}

void Tmap_controller::set_marks(map_mark kind, std::vector<byte_range> ranges)
{
    strip()->set_marks(kind, std::move(ranges));
}

void Tmap_controller::note_match(std::int64_t offset, int length)
{
    // Length at least 1, so that a zero-length match still marks its byte.
    matches_.push_back({offset, std::max(1, length)});
    // Only the newest kept_matches matches stay, and the oldest go first.
    while (matches_.size() > kept_matches)
        matches_.pop_front();
    strip()->set_marks(map_mark::match, {matches_.begin(), matches_.end()});
}

void Tmap_controller::go_to(std::int64_t offset)
{
    // An offset outside the file, or no show_page, does nothing.
    if (podaci.file_name.empty() || offset < 0 || offset >= podaci.file_size || !view_.show_page)
        return;
    const std::int32_t page = page_holding(offset);
    // A page is asked for only when it differs from the one on show.
    if (page != podaci.current_page)
        view_.show_page(page);
}

}  // namespace vantrel
