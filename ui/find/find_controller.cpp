#include "ui/find/find_controller.h"

#include <QWidget>

#include "core/file_pages.h"
#include "core/typed_input.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/find/find_dialog.h"

namespace vantrel {

Tfind_controller::Tfind_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tfind_controller::~Tfind_controller() = default;

bool Tfind_controller::can_start() const
{
    return !podaci.file_name.empty() && !search_;
}

void Tfind_controller::find()
{
    if (!can_start())
        return;
    const std::optional<find_request> request = find_dialog()(window_, last_find_.value_or(find_request{}));
    if (!request)
        return;
    byte_pattern pattern = pattern_of(*request);
    const std::optional<byte_range> within =
        request->in_selection && view_.selection ? view_.selection() : std::nullopt;
    last_find_ = request;
    if (request->in_selection && !within) {
        notice_box()(QStringLiteral("Nista nije izabrano."));
        return;
    }
    last_pattern_ = pattern;
    last_within_ = within;
    const bool forward = request->direction == search_direction::forward;
    const std::int64_t start = within ? (forward ? within->first : within->last()) : view_.cursor_offset();
    start_search(std::move(pattern), request->direction, start, false);
}

void Tfind_controller::find_again(search_direction direction)
{
    if (!last_pattern_) {
        find();
        return;
    }
    if (!can_start())
        return;
    const bool forward = direction == search_direction::forward;
    const std::int64_t start = view_.cursor_offset() + (forward ? 1 : -1);
    if (start < 0) {
        not_found(direction, start, false);
        return;
    }
    start_search(*last_pattern_, direction, start, false);
}

void Tfind_controller::go_to()
{
    if (!can_start())
        return;
    const std::optional<QString> text = go_to_dialog()(window_);
    if (!text)
        return;
    view_.show_found(parse_offset(text->toStdString(), view_.cursor_offset(), podaci.file_size), 0);
}

void Tfind_controller::stop()
{
    search_.reset();
}

void Tfind_controller::start_search(byte_pattern pattern, search_direction direction, std::int64_t start, bool wrapped)
{
    search_request request;
    request.file_size = podaci.file_size;
    request.start = start;
    request.direction = direction;
    request.within = last_within_;
    const auto length = static_cast<int>(pattern.length());
    // A descriptor of the search's own, kept with the work for as long as it runs.
    auto file = std::make_shared<record_file>(share_page_file());
    request.fd = file->descriptor();
    search_ = start_job<search_result>(
        {QStringLiteral("Trazi"), QStringLiteral("Trazim..."), QStringLiteral("dialog_trazim")}, window_,
        *open_file_key(),
        [pattern = std::move(pattern), request, file](std::stop_token stop, const job_progress& progress) {
            return find_in_file(pattern, request, std::move(stop), progress);
        },
        [this, direction, start, wrapped, length](job_outcome<search_result> outcome) {
            // The run is done with: it goes once its own call has returned.
            search_.release()->deleteLater();
            guarded([&] {
                if (outcome.error)
                    std::rethrow_exception(outcome.error);  // the view stays as it was
                if (!outcome.result)
                    return;
                switch (outcome.result->end) {
                case search_end::cancelled: return;
                case search_end::found: view_.show_found(outcome.result->offset, length); return;
                case search_end::not_found: not_found(direction, start, wrapped); return;
                }
            });
        });
}

void Tfind_controller::not_found(search_direction direction, std::int64_t start, bool wrapped)
{
    // Once more from the other end (of the file, or of the range the find is
    // limited to), when the search did not begin there already.
    const bool forward = direction == search_direction::forward;
    const byte_range range = last_within_.value_or(byte_range{0, podaci.file_size});
    const bool from_end = forward ? start <= range.first : start >= range.last();
    if (wrapped || from_end || !last_pattern_) {
        notice_box()(QStringLiteral("Nije nadjeno."));
        return;
    }
    QString question;
    if (last_within_)
        question = forward ? QStringLiteral("Nije nadjeno do kraja izabranog. Traziti od pocetka izabranog?")
                           : QStringLiteral("Nije nadjeno do pocetka izabranog. Traziti od kraja izabranog?");
    else
        question = forward ? QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")
                           : QStringLiteral("Nije nadjeno do pocetka fajla. Traziti od kraja?");
    if (question_box()(question))
        start_search(*last_pattern_, direction, forward ? range.first : range.last(), true);
}

}  // namespace vantrel
