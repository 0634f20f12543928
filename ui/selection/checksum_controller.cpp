/*
 * Runs the checksum command. The target is the selection or, with none, the whole file.
 * checksum_dialog asks which sums to compute, and that choice is remembered for next time. A
 * background job then computes the sums, and checksum_results shows them unless the job was
 * cancelled.
 */
#include "ui/selection/checksum_controller.h"

#include <QWidget>

#include "core/file_pages.h"
#include "ui/selection/checksum_dialog.h"

namespace vantrel {

Tchecksum_controller::Tchecksum_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

void Tchecksum_controller::checksums()
{
    // Nothing happens with no file open or while an earlier checksum job still runs, so only one
    // job is active at a time.
    if (podaci.file_name.empty() || job_.running())
        return;
    const std::optional<byte_range> selected = view_.selection();
    // With no selection the range is 0 to the file size and whole_file is set, so the dialog's
    // text names the whole file.
    const checksum_target target{selected.value_or(byte_range{0, podaci.file_size}), !selected};
    const std::optional<checksum_choice> which = checksum_dialog()(window_, target, last_choice_);
    if (!which)
        return;
    last_choice_ = *which;
    // The choice is remembered even with every box cleared, but then no job starts.
    if (!which->crc32 && !which->sha256 && !which->xxh3)
        return;
    job_.start<checksum_result>(
        {QStringLiteral("Kontrolne sume"), QStringLiteral("Racunam kontrolne sume..."),
         QStringLiteral("dialog_racunam")},
        window_,
        [range = target.range, which = *which](const job_file& file, std::stop_token stop,
                                               const job_progress& progress) {
            return compute_checksums({file.fd, range, which}, std::move(stop), progress);
        },
        [this, target](job_outcome<checksum_result> outcome) {
            const checksum_result& result = outcome.take();  // an error shows no result
            if (!result.cancelled)
                checksum_results()(window_, {target, result.sums});
        });
}

}  // namespace vantrel
