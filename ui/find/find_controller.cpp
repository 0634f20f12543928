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
    const std::optional<find_request> request = find_dialog()(window_, last_find_.value_or(find_request{}));
    if (!request)
        return;
    // The dialog opens again with what was typed, also when it is refused.
    last_find_ = request;
    find_target target(*request);
    const std::optional<byte_range> within = request->in_selection ? view_.selection() : std::nullopt;
    if (request->in_selection && !within) {
        notice_box()(tr("Nista nije izabrano."));
        return;
    }
    last_search_ = {std::move(target), request->in_selection};
    const bool forward = request->direction == search_direction::forward;
    const std::int64_t start = within ? (forward ? within->first : within->last()) : view_.cursor_offset();
    start_search(request->direction, start, within, false);
}

void Tfind_controller::find_again(search_direction direction)
{
    if (!last_search_) {
        find();
        return;
    }
    if (!can_start())
        return;
    // Within the selection on show, when the find was limited to one.
    const std::optional<byte_range> within = last_search_->in_selection ? view_.selection() : std::nullopt;
    const bool forward = direction == search_direction::forward;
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
    // The search hands back its target, an expression compiled by then.
    struct searched {
        search_result result;
        find_target target;
    };
    search_.start<searched>(
        {tr("Trazi"), tr("Trazim..."), QStringLiteral("dialog_trazim")}, window_,
        [target = last_search_->target, request](const job_file& file, std::stop_token stop,
                                                 const job_progress& progress) mutable {
            target.compile();
            request.fd = file.fd;
            request.file_size = file.key.size;
            const search_result result = target.find(request, std::move(stop), progress);
            return searched{result, std::move(target)};
        },
        [this, direction, start, within, wrapped](job_outcome<searched> outcome) {
            searched& done = outcome.take();  // an error leaves the view as it was
            last_search_->target = std::move(done.target);
            switch (done.result.end) {
            case search_end::cancelled: return;
            case search_end::found:
                view_.show_found(done.result.offset, static_cast<int>(done.result.length), within.has_value());
                return;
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
    switch (ask_other_end(what, direction, start, span, wrapped)) {
    case other_end::searched_all: notice_box()(tr("Nije nadjeno.")); return;
    case other_end::stay: return;
    case other_end::go_on:
        start_search(direction, direction == search_direction::forward ? span.first : span.last(), within, true);
        return;
    }
}

}  // namespace vantrel
