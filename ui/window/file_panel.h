#pragma once
// The fifth status panel: what became of the open file on disk since it was
// read (with a warning sign, and a tooltip that says what to do and gives the
// file's path), else the selection's length, else nothing.

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "core/byte_range.h"
#include "core/record_file.h"
#include "ui/window/file_watch.h"

namespace vantrel {

class Tstatus_bar;

class Tfile_panel : public QObject {
    Q_OBJECT
public:
    // The panel of `bar`; `selection` tells the selection (nothing when none).
    Tfile_panel(Tstatus_bar* bar, std::function<std::optional<byte_range>()> selection, QObject* parent);

    // The file `name` (bytes), which stood as `seen` when it was read, is on show:
    // watched from now on, nothing to tell of it yet.
    void watch(const std::string& name, const file_status& seen);
    // Shows the panel anew: the selection changed.
    void show();

private:
    Tstatus_bar* bar_;
    std::function<std::optional<byte_range>()> selection_;
    Tfile_watch* watch_;
    std::string name_;
    file_change change_ = file_change::none;  // the notice on show
};

}  // namespace vantrel
