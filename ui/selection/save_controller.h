#pragma once
// "Sacuvaj izbor kao...": the selection, or the whole file when nothing is
// selected, written to a file the user names, as a long job (base/job_run.h)
// with its progress and stop; the writing is the core's (core/save_range.h): a
// new file beside the target renamed over it once whole, holes kept, nothing
// left behind by a stop or an error. The files on show (the open one and a
// compared one) are refused as the target, and an existing file is replaced
// only once the user agrees. Errors about the target name the target.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/record_file.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

class Tsave_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none),
    // the target the user names in the save dialog (bytes; nothing when
    // cancelled), and the identities of the files on show.
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<std::optional<std::string>()> pick_target;
        std::function<std::vector<file_identity>()> viewed;
    };

    // `window` is the parent of the questions and the job's progress.
    Tsave_controller(QWidget* window, view shown);
    ~Tsave_controller() override;

    // Asks for the target, checks it, asks before replacing a file, and saves.
    void save_selection();

    // Stops a running save (its file goes) and waits for its thread.
    void stop() { job_.stop(); }
    // notices
    void file_changed() override { stop(); }

    // The save that runs (its progress dialog), if any.
    [[nodiscard]] bool running() const { return job_.running(); }
    [[nodiscard]] Tjob_run* job_run() const { return job_.run(); }

private:
    QWidget* window_;
    view view_;
    Tjob_slot job_;
};

}  // namespace vantrel
