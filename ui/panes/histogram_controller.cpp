/*
 * Decides what the histogram chart shows and when it is counted. Nothing happens while shown_ is
 * false. The page on show is counted at once from view_.page_on_show. The selection and the whole
 * file are counted by job_ on another thread, and the results are kept in file_counts_ or
 * selection_counts_ against their range, so that an unchanged range is not counted twice.
 * Selection changes wait for selection_settled_ to go quiet. file_changed drops the kept counts
 * and sets stale_, which makes the next page_shown recount whatever the source is.
 */
#include "ui/panes/histogram_controller.h"

#include <QAction>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <span>

#include "core/file_map.h"
#include "core/file_pages.h"
#include "ui/base/error_box.h"
#include "ui/base/counted_bytes.h"
#include "ui/base/job_run.h"
#include "ui/panes/histogram_chart.h"
#include "ui/panes/map_texts.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {

Thistogram_controller::Thistogram_controller(QWidget* window, view shown)
    : QObject(window),
      window_(window),
      view_(std::move(shown)),
      dock_(new Ttool_pane(QStringLiteral("Histogram"), QStringLiteral("panel_histogram"), window)),
      pane_(new Thistogram_pane(dock_))
{
    dock_->setWidget(pane_);
    connect(dock_, &QDockWidget::visibilityChanged, this,
            [this](bool shown) { guarded([this, shown] { set_shown(shown); }); });
    connect(pane_, &Thistogram_pane::source_chosen, this,
            [this](histogram_source source) { guarded([this, source] { set_source(source); }); });
    // Each start() restarts the single-shot timer, so recount runs only after the selection has
    // held for selection_settle_ms.
    selection_settled_.setSingleShot(true);
    selection_settled_.setInterval(selection_settle_ms);
    connect(&selection_settled_, &QTimer::timeout, this, [this] { guarded([this] { recount(); }); });
}

Thistogram_controller::~Thistogram_controller() = default;

void Thistogram_controller::set_shown(bool shown)
{
    // Repeated visibility notices are ignored. Hiding stops any count, and showing recounts.
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (shown)
        recount();
    else
        stop();
}

void Thistogram_controller::set_source(histogram_source source)
{
    // When called from code, this checks the matching button so that pane_->source() already names
    // the new source when recount runs. setChecked does not emit idClicked, so source_chosen does
    // not fire again.
    if (pane_->source() != source)
        pane_->source_button(source)->setChecked(true);
    stop();
    recount();
}

void Thistogram_controller::page_shown()
{
    // exchange clears stale_ even while the pane is hidden. Becoming shown recounts anyway through
    // set_shown.
    const bool stale = std::exchange(stale_, false);
    if (shown_ && (stale || pane_->source() == histogram_source::page))
        recount();
}

void Thistogram_controller::set_selection(std::optional<byte_range> selection)
{
    // An empty range counts as no selection, so that the two compare equal below.
    if (selection && selection->empty())
        selection.reset();
    if (selection == selection_)
        return;
    selection_ = selection;
    // Under any other source the selection is only stored, and it is counted when that source is
    // chosen.
    if (shown_ && pane_->source() == histogram_source::selection) {
        stop();
        selection_settled_.start();
    }
}

void Thistogram_controller::file_changed()
{
    stop();
    file_counts_.reset();
    selection_counts_.reset();
    selection_.reset();
    // The new file's counts are made once it is on show.
    stale_ = true;
}

void Thistogram_controller::stop()
{
    selection_settled_.stop();
    job_.stop();
}

void Thistogram_controller::recount()
{
    if (!shown_)
        return;
    if (podaci.file_name.empty()) {
        pane_->chart()->clear();
        pane_->set_status(QString());
        return;
    }
    switch (pane_->source()) {
    case histogram_source::page: {
        stop();
        const Tslog& page = view_.page_on_show().bytes;
        // The length is clamped to between 0 and page_size before the span is cut, so the page's
        // own length cannot reach past its data.
        const std::span<const std::uint8_t> bytes =
            std::span(page.data).first(static_cast<std::size_t>(std::clamp<std::int32_t>(page.length, 0, page_size)));
        if (bytes.empty()) {
            pane_->chart()->clear();
            pane_->set_status(QString());
            return;
        }
        pane_->chart()->set_counts(count_bytes(bytes));
        pane_->set_status(QStringLiteral("Slog %1: ").arg(podaci.current_page) +
                          bytes_text(static_cast<std::int64_t>(bytes.size())));
        return;
    }
    case histogram_source::selection:
        if (!selection_) {
            stop();
            pane_->chart()->clear();
            pane_->set_status(QStringLiteral("Nema izbora"));
            return;
        }
        count_range(clipped(*selection_, podaci.file_size), false);
        return;
    case histogram_source::file: count_range({0, podaci.file_size}, true); return;
    }
}

QString Thistogram_controller::range_status(const byte_range& range, bool whole_file) const
{
    if (whole_file)
        return QStringLiteral("Ceo fajl: ") + bytes_text(range.length);
    return QStringLiteral("Izbor: %1 do %2, ").arg(offset_hex(range.first), offset_hex(range.last())) +
           bytes_text(range.length);
}

void Thistogram_controller::count_range(const byte_range& range, bool whole_file)
{
    const std::optional<counted>& kept = whole_file ? file_counts_ : selection_counts_;
    // Kept counts for the same range are shown directly, without starting a job.
    if (kept && kept->range == range) {
        stop();
        pane_->chart()->set_counts(kept->counts);
        pane_->set_status(range_status(range, whole_file));
        return;
    }
    stop();
    // While the job runs, the chart stays empty and the status reads "Brojim...".
    pane_->chart()->clear();
    pane_->set_status(QStringLiteral("Brojim..."));
    if (podaci.file_name.empty() || range.empty())
        return;
    job_.start<histogram_result>(
        {QStringLiteral("Histogram"), QStringLiteral("Brojim bajtove..."), QStringLiteral("dialog_histogram")}, window_,
        [range](const job_file& file, std::stop_token stop, const job_progress& progress) {
            return histogram_of_range(file.fd, file.key.size, range.first, range.length, std::move(stop), progress);
        },
        [this, range, whole_file](job_outcome<histogram_result> outcome) {
            if (outcome.error) {
                pane_->chart()->clear();
                pane_->set_status(QString());
            }
            const histogram_result& result = outcome.take();
            // A cancelled count keeps nothing, so the next recount of this range starts over.
            if (result.cancelled) {
                pane_->set_status(QStringLiteral("Prekinuto"));
                return;
            }
            (whole_file ? file_counts_ : selection_counts_) = counted{range, result.counts};
            pane_->chart()->set_counts(result.counts);
            pane_->set_status(range_status(range, whole_file));
        });
}

}  // namespace vantrel
