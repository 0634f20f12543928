/*
 * Runs "Nadji sve" as a background job over the open file and fills the "Nadjeno" pane's model as
 * matches arrive in batches. The pane's status line is updated during the search and at its end.
 * It also keeps the file map marked: bins_ holds the map's bins, bins_holding_ a flag per bin, and
 * first_unmarked_ the first match not yet placed, so each batch costs only its own matches and one
 * pass over the bins. Copy runs a second job that reads each chosen match's bytes and puts one
 * tab-joined line per match on the clipboard. file_changed and map_changed reset this state.
 */
#include "ui/panes/results_controller.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "core/file_pages.h"
#include "core/record_file.h"
#include "ui/base/error_box.h"
#include "ui/base/language.h"
#include "ui/find/find_dialog.h"
#include "ui/find/find_target.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/results_model.h"
#include "ui/panes/results_pane.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {
namespace {

// The bins that hold a byte of `match`, as the indexes [first, end) of `bins`
// (the map's: in order, from the file's first byte on, without gaps).
std::pair<std::size_t, std::size_t> bins_of(const std::vector<byte_range>& bins, const byte_range& match)
{
    // One past the bin that holds `offset`.
    const auto past_holding = [&bins](std::int64_t offset) {
        // upper_bound with "at < bin.first" finds the first bin starting after offset: with bins
        // at 0, 100 and 200, offset 150 gives index 2, one past bin 1, which holds it.
        const auto after = std::upper_bound(bins.begin(), bins.end(), offset,
                                            [](std::int64_t at, const byte_range& bin) { return at < bin.first; });
        return static_cast<std::size_t>(after - bins.begin());
    };
    // A match over bytes 150 to 249, with bins at 0, 100 and 200, gives first 1 and end 3.
    return {past_holding(match.first) - 1, past_holding(match.last())};
}

// The lines a copy of `rows` puts on the clipboard, their bytes read from `fd`.
QString copied_lines(int fd, const std::vector<byte_range>& rows, std::stop_token stop, const job_progress& progress)
{
    const Tresults_model::byte_reader read = [fd](std::int64_t offset, std::span<std::uint8_t> into) {
        // Bytes are read from the job's own fd, not through the reader the model uses.
        return read_up_to(fd, into, offset);
    };
    QString lines;
    std::int64_t done = 0;
    const auto total = static_cast<std::int64_t>(rows.size());
    for (const byte_range& match : rows) {
        // A stopped copy returns empty text, which the completion handler does not put on the
        // clipboard, so the clipboard stays as it was.
        if (stop.stop_requested())
            return {};
        lines += Tresults_model::texts(match, Tresults_model::first_bytes(match, read)).join(u'\t') + u'\n';
        // Progress is reported every 4096 rows to keep calls few; a copy of fewer rows reports
        // none.
        if (progress && ++done % 4096 == 0)
            progress(done, total);
    }
    return lines;
}

}  // namespace

Tresults_controller::Tresults_controller(QWidget* window, view shown)
    : QObject(window),
      window_(window),
      view_(std::move(shown)),
      model_(new Tresults_model(
          [](std::int64_t offset, std::span<std::uint8_t> into) { return read_open_file_at(offset, into); }, this)),
      dock_(new Ttool_pane(tr("Nadjeno"), QStringLiteral("panel_nadjeno"), window)),
      pane_(new Tresults_pane(model_, dock_))
{
    dock_->setWidget(pane_);
    Tpane_list* list = pane_->list();
    // On a change of language the title, the list's name and the model's texts follow; the name is
    // also set at once below.
    on_language_change(dock_, [this, list] {
        dock_->setWindowTitle(tr("Nadjeno"));
        list->setAccessibleName(tr("Nadjeno"));
        model_->retranslate();
    });
    list->setAccessibleName(tr("Nadjeno"));
    // The remove action is left empty, so Delete is not claimed by this list.
    list->set_actions({[this](int row) { go_to_row(row); },
                       [this] { copy(); },
                       {},
                       [this](QMenu& menu) {
                           QAction* copy_rows = menu.addAction(tr("Kopiraj"), [this] { guarded([this] { copy(); }); });
                           copy_rows->setObjectName(QStringLiteral("Kopirajnadjeno1"));
                           copy_rows->setEnabled(model_->rowCount() > 0);
                       }});
}

Tresults_controller::~Tresults_controller() = default;

const std::vector<byte_range>& Tresults_controller::matches() const
{
    return model_->matches();
}

void Tresults_controller::find_all()
{
    // Only one find runs at a time; while one runs the command does nothing.
    if (podaci.file_name.empty() || job_.running())
        return;
    // The dialog opens filled with the last request, or with defaults the first time.
    const std::optional<find_request> request = find_all_dialog()(window_, last_request_.value_or(find_request{}));
    if (!request)
        return;
    // The dialog opens again with what was typed, also when it is refused.
    last_request_ = request;
    // Asking to search the selection with none selected is refused before the list is touched.
    const std::optional<byte_range> within = request->in_selection ? view_.selection() : std::nullopt;
    if (request->in_selection && !within) {
        notice_box()(tr("Nista nije izabrano."));
        return;
    }
    start(*request, within);
}

void Tresults_controller::start(const find_request& request, std::optional<byte_range> within)
{
    find_target target(request);  // a pattern that is no pattern ends here, the list as it was
    stop();
    clear();
    // Remembered for go_to_row, which passes it to show_found.
    in_selection_ = within.has_value();
    // The pane shown, the focus in its list, as when it is opened by its key.
    dock_->show();
    dock_->raise();
    dock_->focus_first();
    pane_->set_status([] { return tr("Trazim..."); });

    find_all_request listed;
    listed.within = within;
    // limit_ caps the number of matches; reaching it sets limit_reached.
    listed.limit = limit_;
    using batch = std::vector<byte_range>;
    job_.start<find_all_result, batch>(
        {tr("Nadji sve"), tr("Trazim..."), QStringLiteral("dialog_nadji_sve")}, window_,
        [target = std::move(target), listed](const job_file& file, std::stop_token stop, const job_progress& progress,
                                             const Tjob_slot::tell_fn<batch>& tell) mutable {
            // The pattern is compiled, and fd and size are filled, inside the job function from
            // the file the job was given.
            target.compile();
            listed.fd = file.fd;
            listed.file_size = file.key.size;
            find_all_result result =
                target.find_every(listed, std::move(stop), progress, [&tell](std::span<const byte_range> found) {
                    // Each span found is copied into a batch and sent with tell; the batches reach
                    // the next function as a vector.
                    tell(batch(found.begin(), found.end()));
                });
            // Every match went to the window in the batches: the list is not kept twice.
            batch().swap(result.matches);
            return result;
        },
        [this](std::vector<batch> batches) {
            // Each batch is appended and marked on the map; the status shows the running count.
            for (const batch& found : batches)
                take(found);
            pane_->set_status([found = matches().size()] { return tr("Trazim... nadjeno: %1").arg(found); });
        },
        [this](job_outcome<find_all_result> outcome) {
            const std::size_t found = matches().size();
            // The final status, in order of precedence: an error, cancelled, limit reached,
            // nothing found, or the count.
            if (outcome.error)
                pane_->set_status([found] { return tr("Prekinuto greskom; nadjeno: %1").arg(found); });
            const find_all_result& result = outcome.take();
            if (result.cancelled)
                pane_->set_status([found] { return tr("Prekinuto; nadjeno: %1").arg(found); });
            else if (result.limit_reached)
                pane_->set_status([found] { return tr("Stalo na %1 nadjenih: spisak ne prima vise").arg(found); });
            else if (found == 0)
                pane_->set_status([] { return tr("Nije nadjeno"); });
            else
                pane_->set_status([found] { return tr("Nadjeno: %1").arg(found); });
        });
}

void Tresults_controller::take(std::span<const byte_range> found)
{
    model_->append(found);
    mark_new_matches();
}

void Tresults_controller::go_to_row(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= matches().size())
        return;
    const byte_range& match = matches()[static_cast<std::size_t>(row)];
    // The match's length is narrowed to int for show_found.
    view_.show_found(match.first, static_cast<int>(match.length), in_selection_);
}

void Tresults_controller::copy()
{
    // Nothing to copy, or a copy already running, ends here.
    if (matches().empty() || copy_job_.running())
        return;
    std::vector<byte_range> rows;
    const std::vector<int> selected = pane_->list()->selected_rows();
    // With no rows selected every match is copied; otherwise the selected ones, ascending.
    if (selected.empty()) {
        rows = matches();
    } else {
        rows.reserve(selected.size());
        for (const int row : selected)
            rows.push_back(matches()[static_cast<std::size_t>(row)]);
    }
    // The job owns its own list of rows, captured by move, so clearing the model later does not
    // touch it.
    copy_job_.start<QString>(
        {tr("Kopiraj"), tr("Kopiram..."), QStringLiteral("dialog_kopiram_nadjeno")}, window_,
        [rows = std::move(rows)](const job_file& file, std::stop_token stop, const job_progress& progress) {
            return copied_lines(file.fd, rows, std::move(stop), progress);
        },
        [](job_outcome<QString> outcome) {
            const QString& lines = outcome.take();
            if (!lines.isEmpty())
                QGuiApplication::clipboard()->setText(lines);
        });
}

void Tresults_controller::stop()
{
    job_.stop();
    copy_job_.stop();
}

void Tresults_controller::file_changed()
{
    // Another file: jobs stop, the list and map marks go, and the status is blanked.
    stop();
    clear();
    pane_->set_status({});
}

void Tresults_controller::clear()
{
    model_->clear();
    first_unmarked_ = 0;
    // The flags are cleared but bins_ is kept, since the map itself has not changed.
    std::fill(bins_holding_.begin(), bins_holding_.end(), false);
    view_.mark_map({});
}

void Tresults_controller::map_changed()
{
    // The map has new bins: every flag is reset and marking restarts from match 0, so each
    // existing match is placed again.
    bins_ = view_.map_bins();
    bins_holding_.assign(bins_.size(), false);
    first_unmarked_ = 0;
    view_.mark_map({});
    mark_new_matches();
}

void Tresults_controller::mark_new_matches()
{
    const std::vector<byte_range>& all = matches();
    // With no bins yet, every match counts as marked; map_changed later resets first_unmarked_ to
    // 0 and places them all.
    if (bins_.empty() || first_unmarked_ >= all.size()) {
        first_unmarked_ = all.size();
        return;
    }
    for (; first_unmarked_ < all.size(); ++first_unmarked_) {
        const auto [first, end] = bins_of(bins_, all[first_unmarked_]);
        for (std::size_t bin = first; bin < end; ++bin)
            bins_holding_[bin] = true;
    }
    // Runs of bins that hold a match, a range each.
    std::vector<byte_range> holding;
    for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
        if (!bins_holding_[bin])
            continue;
        // Adjacent flagged bins merge: bins 0–99 and 100–199 give one range at 0 of length 200,
        // and an unflagged bin starts a new range.
        if (!holding.empty() && holding.back().end() == bins_[bin].first)
            holding.back().length += bins_[bin].length;
        else
            holding.push_back(bins_[bin]);
    }
    // The whole list of runs is sent each time, replacing the map's earlier marks.
    view_.mark_map(std::move(holding));
}

}  // namespace vantrel
