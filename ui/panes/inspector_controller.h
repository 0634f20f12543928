#pragma once
// The "Inspektor" pane: the value inspector (inspector.h) docked beside the
// table, shown and hidden by its menu item, and what it shows: the values that
// start at the cursor's byte, read from the file, the selection's offsets and,
// while the file is compared with another, the other file's byte.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/byte_range.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

class Tinspector;
class Ttool_pane;

class Tinspector_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the inspector needs of the window: the cursor's byte (nothing while it
    // stands on no byte cell), the selection, and while comparing, the other
    // file's byte at the cursor's page index (nothing where that file ended) and
    // the names of the two files.
    struct view {
        std::function<std::optional<std::int64_t>()> cursor_offset;
        std::function<std::optional<byte_range>()> selection;
        struct compared_byte {
            std::optional<std::uint8_t> byte;
            QString this_file;
            QString other_file;
        };
        std::function<std::optional<compared_byte>()> compared;
    };

    // `window` is the parent of the pane.
    Tinspector_controller(QWidget* window, view shown);

    // The tool pane (the window docks it), and the inspector in it: null until the
    // pane is first shown.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Tinspector* inspector() const { return inspector_; }

    // notices
    void file_changed() override {}
    // The cursor stands on another byte: a page change by the buttons, the
    // selector or the slider moves it too.
    void page_shown() override { inspect_cursor(); }
    void cursor_moved() override { inspect_cursor(); }
    // The selection changed.
    void selection_changed();
    // A comparison began or ended.
    void comparing_changed() { inspect_cursor(); }

private:
    void set_shown(bool shown);
    // Shows, while the pane is open, the values that start at the cursor's byte,
    // read from the file (one read, whichever page they run into). When the read
    // fails, the values that need it say so: a cursor move brings no error box.
    void inspect_cursor();

    view view_;
    Ttool_pane* dock_;
    Tinspector* inspector_ = nullptr;
};

}  // namespace vantrel
