#pragma once
// "Kontrolne sume": CRC-32, SHA-256 and XXH3-64 of the selection, or of the whole
// file when nothing is selected, those the user ticks computed in one pass as a
// long job (base/job_run.h) with its progress and cancel; the sums are the
// core's (core/checksums.h).

#include <QObject>
#include <functional>
#include <optional>

#include "core/byte_range.h"
#include "core/checksums.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

class Tchecksum_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none).
    struct view {
        std::function<std::optional<byte_range>()> selection;
    };

    // `window` is the parent of the dialogs and the job's progress.
    Tchecksum_controller(QWidget* window, view shown);

    // Asks which checksums, computes them over the selection or the whole file,
    // and shows them.
    void checksums();

    // Stops a running job and waits for its thread.
    void stop() { job_.stop(); }
    // notices
    void file_changed() override { stop(); }

    // The job that runs (its progress dialog), if any.
    [[nodiscard]] bool running() const { return job_.running(); }
    [[nodiscard]] Tjob_run* job_run() const { return job_.run(); }

private:
    QWidget* window_;
    view view_;
    checksum_choice last_choice_{true, true, true};
    Tjob_slot job_;
};

}  // namespace vantrel
