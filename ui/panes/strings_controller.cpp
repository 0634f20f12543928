/*
 * Drives the "Niske" pane by listing the strings of the open file, or of the selection, on a job
 * thread and filling the model as batches arrive. list_key_ names the file the list was made of;
 * when it is reset, the next show or page_shown() makes the list again. last_result_ is empty
 * while a list is being made, and show_count() uses that to choose between a running count and the
 * final line. Choice changes go through a single-shot timer, so a burst of them lists only once.
 * Copying runs as a second job whose text ends on the clipboard.
 */
#include "ui/panes/strings_controller.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "core/file_pages.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/counted_bytes.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/panes/map_texts.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/strings_model.h"
#include "ui/panes/strings_pane.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {
namespace {

// The first widths of the columns but the text's, which takes the rest.
constexpr int offset_width = 80;
constexpr int hex_width = 80;
constexpr int length_width = 50;
constexpr int kind_width = 64;

// Listing, filtering and copying all read texts through the same two code pages, so the filter
// matches what the list shows.
code_page_tables window_code_pages()
{
    return {code_page_characters(code_page::windows_1250), code_page_characters(code_page::windows_1252)};
}

// Whether the text of `found` as the list shows it holds `filter`, any case.
bool holds(int fd, const found_string& found, const QString& filter)
{
    // Each string is read from the file through `fd` to test it, on the job's thread.
    const string_text text = read_string_text(fd, found, window_code_pages());
    return QString::fromStdString(text.text).contains(filter, Qt::CaseInsensitive);
}

// The lines a copy of `rows` puts on the clipboard, each string's text whole.
QString copied_lines(int fd, const std::vector<found_string>& rows, std::stop_token stop, const job_progress& progress)
{
    QString lines;
    std::int64_t done = 0;
    const auto total = static_cast<std::int64_t>(rows.size());
    for (const found_string& found : rows) {
        // A stopped copy returns an empty string, which the finishing callback takes as nothing to
        // copy.
        if (stop.stop_requested())
            return {};
        // The count of characters is the string's byte length over its character size, at least
        // one: 10 bytes of a 2-byte kind give 5, 1 byte gives 1.
        const std::int64_t characters = std::max<std::int64_t>(1, found.length / character_bytes(found.kind));
        const string_text text = read_string_text(fd, found, window_code_pages(), characters);
        // One tab-separated line for each string: decimal offset, hex offset, length, kind name
        // and text.
        lines += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                     .arg(found.offset)
                     .arg(offset_hex(found.offset))
                     .arg(static_cast<std::int64_t>(found.length))
                     .arg(string_kind_name(found.kind), QString::fromStdString(text.text));
        if (progress)
            progress(++done, total);
    }
    return lines;
}

}  // namespace

Tstrings_controller::Tstrings_controller(QWidget* window, view shown)
    : QObject(window),
      window_(window),
      view_(std::move(shown)),
      dock_(new Ttool_pane(tr("Niske"), QStringLiteral("panel_niske"), window)),
      pane_(new Tstrings_pane(dock_)),
      model_(new Tstrings_model(this))
{
    // Widths are set for every column except the text, which takes what is left.
    dock_->setWidget(pane_);
    Tpane_list* list = pane_->list();
    list->setModel(model_);
    list->setAccessibleName(tr("Niske"));
    for (const auto& [column, width] :
         {std::pair{Tstrings_model::offset_column, offset_width}, std::pair{Tstrings_model::hex_column, hex_width},
          std::pair{Tstrings_model::length_column, length_width}, std::pair{Tstrings_model::kind_column, kind_width}})
        list->horizontalHeader()->resizeSection(column, width);
    // The row action goes to the string, the copy action copies, and the context menu gets
    // "Kopiraj", enabled only when there are rows.
    list->set_actions({[this](int row) { go_to_row(row); }, [this] { copy(); }, {}, [this](QMenu& menu) {
                           QAction* copy_rows = menu.addAction(tr("Kopiraj"), [this] { guarded([this] { copy(); }); });
                           copy_rows->setObjectName(QStringLiteral("Kopirajniske1"));
                           copy_rows->setEnabled(model_->rowCount() > 0);
                       }});
    connect(dock_, &QDockWidget::visibilityChanged, this,
            [this](bool shown) { guarded([this, shown] { set_shown(shown); }); });
    // A changed choice only starts the settle timer, so several quick changes give a single relist
    // after settle_ms; search_asked relists at once.
    connect(pane_, &Tstrings_pane::choice_changed, this, [this] { guarded([this] { choice_changed(); }); });
    connect(pane_, &Tstrings_pane::search_asked, this, [this] { guarded([this] { relist(); }); });
    settled_.setSingleShot(true);
    settled_.setInterval(settle_ms);
    connect(&settled_, &QTimer::timeout, this, [this] { guarded([this] { relist(); }); });
}

Tstrings_controller::~Tstrings_controller() = default;

void Tstrings_controller::set_shown(bool shown)
{
    // Repeated notices of the same visibility are ignored.
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (!shown) {
        // Only a list still being made is dropped on hide; a finished one is kept while hidden.
        if (job_.running()) {
            // A list stopped half-way is made anew when the pane is shown again.
            stop();
            list_key_.reset();
            pane_->set_status(tr("Zaustavljeno"));
        }
        return;
    }
    // Showing the pane relists only when the list was made of another file or of none.
    if (list_key_ != open_file_key())
        relist();
}

void Tstrings_controller::choice_changed()
{
    if (shown_)
        settled_.start();
}

void Tstrings_controller::set_selection(std::optional<byte_range> selection)
{
    // An unchanged selection does nothing; a changed one restarts the list only when the pane
    // lists the selection.
    if (selection == selection_)
        return;
    selection_ = selection;
    if (shown_ && pane_->source() == strings_source::selection)
        settled_.start();
}

void Tstrings_controller::file_changed()
{
    stop();
    list_key_.reset();
    last_result_.reset();
    selection_.reset();
    // The model is reset with no reader before reader_ goes, because its old reader reads through
    // reader_'s descriptor.
    model_->reset({});
    reader_.reset();
    pane_->set_status(QString());
}

void Tstrings_controller::page_shown()
{
    // Relists after the page is shown only when nothing is running, so a list being made is not
    // restarted.
    if (shown_ && list_key_ != open_file_key() && !job_.running())
        relist();
}

void Tstrings_controller::stop()
{
    // The settle timer is stopped as well, so a pending relist does not start after stop.
    settled_.stop();
    job_.stop();
    copy_job_.stop();
}

void Tstrings_controller::relist()
{
    // Everything of the earlier list is dropped first; each early return below leaves list_key_
    // reset, so the list is tried again later.
    stop();
    list_key_.reset();
    last_result_.reset();
    model_->reset({});
    reader_.reset();
    const std::optional<file_key> key = open_file_key();
    if (!key) {
        pane_->set_status(QString());
        return;
    }
    strings_request request;
    request.kinds = pane_->kinds();
    request.least_characters = pane_->least_characters();
    request.keep = false;
    if (request.kinds.empty()) {
        pane_->set_status(tr("Nije izabrana nijedna vrsta niski."));
        return;
    }
    if (pane_->source() == strings_source::file) {
        // The whole file is the range from 0 to its size.
        request.range = {0, key->size};
        listed_range_ = tr("Ceo fajl");
    } else {
        const std::optional<byte_range> selected = view_.selection ? view_.selection() : std::nullopt;
        if (!selected) {
            pane_->set_status(tr("Nema izbora"));
            return;
        }
        // The selection is clipped to the file size, and its first and last offsets are written in
        // hex in the status.
        request.range = clipped(*selected, key->size);
        listed_range_ = tr("Izbor %1 do %2").arg(offset_hex(request.range.first), offset_hex(request.range.last()));
    }
    // The filter is taken once here; the status and the job both use this copy, not later edits.
    listed_filter_ = pane_->filter();
    list_key_ = key;
    reader_ = share_page_file();
    const int fd = reader_->descriptor();
    // Rows read their texts through the shared page file's descriptor, held in reader_ while the
    // list lives.
    model_->reset([fd](const found_string& found) { return read_string_text(fd, found, window_code_pages()); });
    pane_->set_status(tr("Trazim..."));

    using batch = std::vector<found_string>;
    // The worker filters each batch on its own thread and tells only batches that are not empty;
    // the UI side appends them in order; the finishing side forgets the key on an error or a
    // cancel, so the list is made anew.
    job_.start<strings_result, batch>(
        {tr("Niske"), tr("Trazim niske..."), QStringLiteral("dialog_niske")}, window_,
        [request, filter = listed_filter_](const job_file& file, std::stop_token stop, const job_progress& progress,
                                           const Tjob_slot::tell_fn<batch>& tell) mutable {
            // The lambda is mutable because the job's descriptor is written into its own copy of
            // the request.
            request.fd = file.fd;
            return find_strings(request, std::move(stop), progress, [&](std::span<const found_string> listed) {
                batch kept;
                if (filter.isEmpty()) {
                    kept.assign(listed.begin(), listed.end());
                } else {
                    for (const found_string& found : listed) {
                        if (holds(file.fd, found, filter))
                            kept.push_back(found);
                    }
                }
                if (!kept.empty())
                    tell(std::move(kept));
            });
        },
        [this](std::vector<batch> batches) {
            for (const batch& listed : batches)
                model_->append(listed);
            show_count();
        },
        [this](job_outcome<strings_result> outcome) {
            if (outcome.error) {
                list_key_.reset();
                pane_->set_status(QString());
            }
            last_result_ = outcome.take();
            if (last_result_->cancelled)
                list_key_.reset();  // made anew when asked again
            show_count();
        });
}

void Tstrings_controller::show_count()
{
    // After stop() or file_changed() there is neither a key nor a result, so the status is left as
    // it was set.
    if (!list_key_ && !last_result_)
        return;
    const int rows = model_->rowCount();
    if (!last_result_) {
        pane_->set_status(tr("Trazim... niski: %1").arg(rows));
        return;
    }
    // With a filter, the status shows both counts, such as "Ceo fajl, niski sa "ab": 3 od 120",
    // where 3 is the rows kept and 120 is last_result_->count.
    QString status = listed_filter_.isEmpty()
                         ? tr("%1, niski: %2").arg(listed_range_).arg(rows)
                         : tr("%1, niski sa \"%2\": %3 od %4")
                               .arg(listed_range_, listed_filter_)
                               .arg(rows)
                               .arg(static_cast<qulonglong>(last_result_->count));
    // A notice of the limit and of a cancel is added after the counts, in that order.
    if (last_result_->limit_reached)
        status = tr("%1; stalo posle prvih %2 niski").arg(status).arg(static_cast<qulonglong>(default_most_strings));
    if (last_result_->cancelled)
        status = tr("%1; prekinuto").arg(status);
    pane_->set_status(status);
}

void Tstrings_controller::go_to_row(int row)
{
    // A row outside the list, or a view without show_string, does nothing.
    if (row < 0 || row >= model_->rowCount() || !view_.show_string)
        return;
    const found_string& found = model_->strings()[static_cast<std::size_t>(row)];
    if (found.offset >= podaci.file_size) {
        notice_box()(tr("Niska je iza kraja fajla."));
        return;
    }
    // At most page_size bytes of the string are marked.
    view_.show_string(found.offset, static_cast<int>(std::min<std::int64_t>(found.length, page_size)));
}

void Tstrings_controller::copy()
{
    // The copy does nothing with an empty list, without a reader, or while a copy is running.
    if (model_->rowCount() == 0 || !reader_ || copy_job_.running())
        return;
    std::vector<found_string> rows;
    const std::vector<int> selected = pane_->list()->selected_rows();
    // With no selected rows, every row is copied.
    if (selected.empty()) {
        rows = model_->strings();
    } else {
        rows.reserve(selected.size());
        for (const int row : selected)
            rows.push_back(model_->strings()[static_cast<std::size_t>(row)]);
    }
    std::int64_t total = 0;
    for (const found_string& found : rows)
        total += found.length;
    // The total of all string lengths is checked before any job starts; over copy_limit, a notice
    // tells both sizes instead.
    if (total > copy_limit) {
        notice_box()(tr("Niske imaju %1, a kopira se najvise %2.").arg(bytes_text(total), bytes_text(copy_limit)));
        return;
    }
    copy_job_.start<QString>(
        {tr("Kopiraj"), tr("Kopiram..."), QStringLiteral("dialog_kopiram_niske")}, window_,
        [rows = std::move(rows)](const job_file& file, std::stop_token stop, const job_progress& progress) {
            return copied_lines(file.fd, rows, std::move(stop), progress);
        },
        [](job_outcome<QString> outcome) {
            const QString& lines = outcome.take();
            // The empty string of a stopped copy leaves the clipboard as it was.
            if (!lines.isEmpty())
                QGuiApplication::clipboard()->setText(lines);
        });
}

}  // namespace vantrel
