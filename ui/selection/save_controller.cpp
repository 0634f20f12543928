/*
 * Runs the save-selection command for the selection, or the whole file when nothing is selected.
 * It asks the view for a target path, checks it against the files on show, and asks before
 * replacing an existing file. It then hands a save_request to a background job that runs
 * save_range. A save_target_error, whether from the check or from taking the job's outcome, is
 * rethrown through io_error_about under the target's shown name.
 */
#include "ui/selection/save_controller.h"

#include <QWidget>

#include "core/file_pages.h"
#include "core/save_range.h"
#include "ui/base/error_box.h"
#include "ui/base/file_names.h"
#include "ui/base/job_run.h"

namespace vantrel {
namespace {

// Runs `body`; a failure about the target goes on naming the target `shown`,
// any other (a read of the open file) as it was.
template <class Body>
auto about_target(const QString& shown, Body&& body)
{
    try {
        return body();
    } catch (const save_target_error& error) {
        throw io_error_about(error, shown);
    }
}

}  // namespace

Tsave_controller::Tsave_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tsave_controller::~Tsave_controller() = default;

void Tsave_controller::save_selection()
{
    if (podaci.file_name.empty() || job_.running())
        return;
    const byte_range range = view_.selection().value_or(byte_range{0, podaci.file_size});
    const std::optional<std::string> target = view_.pick_target();
    if (!target)
        return;
    const QString shown = shown_name(*target);
    std::vector<file_identity> viewed = view_.viewed();
    // The check runs before the replace question, so a refused target throws here and no question
    // is asked.
    const save_target found = about_target(shown, [&] { return check_save_target(*target, viewed); });
    if (found == save_target::existing_file &&
        !question_box()(tr("Fajl \"%1\" vec postoji. Zameniti ga?").arg(shown)))
        return;

    save_request request;
    request.range = range;
    request.target = *target;
    // Replacing is permitted only when the check found an existing file and the user agreed to
    // replace it above.
    request.replace_allowed = found == save_target::existing_file;
    request.viewed = std::move(viewed);
    job_.start<save_result>(
        {tr("Sacuvaj izbor kao"), tr("Cuvam..."), QStringLiteral("dialog_cuvam")}, window_,
        [request](const job_file& file, std::stop_token stop, const job_progress& progress) mutable {
            // The lambda owns its own copy of request (hence mutable), and the descriptor is known
            // only once the job supplies its file.
            request.fd = file.fd;
            return save_range(request, std::move(stop), progress);
        },
        [shown](job_outcome<save_result> outcome) { about_target(shown, [&] { (void)outcome.take(); }); });
}

}  // namespace vantrel
