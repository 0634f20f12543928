/*
 * Turns the find and go-to dialogs into searches of the open file and shows what they reach
 * through the view's callbacks. find stores the request and its pattern, and find_again reuses
 * them from next to the cursor. Both go through start_search, which runs the scan as a job in
 * search_ and hands a miss to not_found, which may start a wrapped pass.
 */
#include "ui/find/find_controller.h"

#include <QWidget>

#include "core/file_pages.h"
#include "core/typed_input.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/base/other_end.h"
#include "ui/find/find_dialog.h"

namespace vantrel {

Tfind_controller::Tfind_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tfind_controller::~Tfind_controller() = default;

bool Tfind_controller::can_start() const
{
    return !podaci.file_name.empty() && !search_.running();
}

void Tfind_controller::find()
{
    if (!can_start())
        return;
    // The dialog opens on the last request, or on defaults before the first find.
    const std::optional<find_request> request = find_dialog()(window_, last_find_.value_or(find_request{}));
    if (!request)
        return;
    // Built before last_find_ is stored, so a pattern that pattern_of refuses leaves the previous
    // find as it was.
    byte_pattern pattern = pattern_of(*request);
    const std::optional<byte_range> within = request->in_selection ? view_.selection() : std::nullopt;
    last_find_ = request;
    if (request->in_selection && !within) {
        notice_box()(QStringLiteral("Nista nije izabrano."));
        return;
    }
    last_pattern_ = std::move(pattern);
    const bool forward = request->direction == search_direction::forward;
    const std::int64_t start = within ? (forward ? within->first : within->last()) : view_.cursor_offset();
    start_search(request->direction, start, within, false);
}

void Tfind_controller::find_again(search_direction direction)
{
    // A set last_pattern_ implies a set last_find_, because find stores the request before the
    // pattern; the read of last_find_ below relies on that.
    if (!last_pattern_) {
        find();
        return;
    }
    if (!can_start())
        return;
    // Within the selection on show, when the find was limited to one.
    const std::optional<byte_range> within = last_find_->in_selection ? view_.selection() : std::nullopt;
    const bool forward = direction == search_direction::forward;
    // One byte past or before the cursor, so the match under it is not found again; backward from
    // offset 0 gives -1, which goes straight to the other-end question.
    const std::int64_t start = view_.cursor_offset() + (forward ? 1 : -1);
    if (start < 0) {
        not_found(direction, start, within, false);
        return;
    }
    start_search(direction, start, within, false);
}

void Tfind_controller::go_to()
{
    if (!can_start())
        return;
    const std::optional<QString> text = go_to_dialog()(window_);
    if (!text)
        return;
    view_.show_found(parse_offset(text->toStdString(), view_.cursor_offset(), podaci.file_size), 0, false);
}

void Tfind_controller::start_search(search_direction direction, std::int64_t start, std::optional<byte_range> within,
                                    bool wrapped)
{
    search_request request;
    request.start = start;
    request.direction = direction;
    request.within = within;
    // Taken as an int before the job starts, as the length show_found marks.
    const auto length = static_cast<int>(last_pattern_->length());
    // The worker gets its own copy of the pattern, so a later find cannot change a running scan;
    // the request's fd and file size come from the job's file.
    search_.start<search_result>(
        {QStringLiteral("Trazi"), QStringLiteral("Trazim..."), QStringLiteral("dialog_trazim")}, window_,
        [pattern = *last_pattern_, request](const job_file& file, std::stop_token stop,
                                            const job_progress& progress) mutable {
            request.fd = file.fd;
            request.file_size = file.key.size;
            return find_in_file(pattern, request, std::move(stop), progress);
        },
        [this, direction, start, within, wrapped, length](job_outcome<search_result> outcome) {
            const search_result& result = outcome.take();  // an error leaves the view as it was
            switch (result.end) {
            case search_end::cancelled: return;
            // A limited search passes true, so the selection stays on show around the match.
            case search_end::found: view_.show_found(result.offset, length, within.has_value()); return;
            case search_end::not_found: not_found(direction, start, within, wrapped); return;
            }
        });
}

void Tfind_controller::not_found(search_direction direction, std::int64_t start, std::optional<byte_range> within,
                                 bool wrapped)
{
    // Once more from the other end (of the file, or of the selection the find is
    // limited to), when the search did not begin there already.
    const byte_range span = within.value_or(byte_range{0, podaci.file_size});
    const sought what = within ? sought::match_in_selection : sought::match;
    // With no selection the span is the whole file from byte 0; wrapped tells ask_other_end
    // whether this pass already began at the other end.
    switch (ask_other_end(what, direction, start, span, wrapped)) {
    case other_end::searched_all: notice_box()(QStringLiteral("Nije nadjeno.")); return;
    case other_end::stay: return;
    case other_end::go_on:
        // The new pass begins at the span's first byte going forward, or at its last going
        // backward, and carries wrapped as true.
        start_search(direction, direction == search_direction::forward ? span.first : span.last(), within, true);
        return;
    }
}

}  // namespace vantrel
