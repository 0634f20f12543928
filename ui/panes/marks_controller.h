#pragma once
// Marks ("Oznake"): places of the open file the user keeps to come back to
// (core/marks.h). Ctrl+B marks the cursor's byte or the selection, with a name or
// without; F2 and Shift+F2 go to the next and the previous mark; the pane lists
// them, goes to one on a click or Enter, removes the selected ones on Delete, and
// copies the list as text, which "Nalepi oznake" pastes back. The table frames
// the marked bytes of the page on show, and the file map marks their bins.
//
// The marks last for the run: they are kept through a reload of the same file
// (told apart from another by the file's identity, which a reload keeps; a mark
// the file no longer reaches is listed as such) and dropped when another file is
// shown. The program writes no file of its own, so nothing of them is kept on
// disk: the text form is how they travel.

#include <QObject>
#include <QString>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/byte_range.h"
#include "core/file_pages.h"
#include "core/marks.h"
#include "core/record_file.h"
#include "core/search_direction.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

class Tmarks_model;
class Tpane_list;
class Ttool_pane;

class Tmarks_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none),
    // the cursor's byte (nothing while it stands on no byte cell), a way to go to
    // a mark (its first byte becomes the cursor's, its page shown, the selection
    // gone), and the two marks it shows: the cells of the page on show to frame,
    // and the ranges for the file map.
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<std::optional<std::int64_t>()> cursor_byte;
        std::function<void(std::int64_t offset)> go_to;
        std::function<void(const std::bitset<page_size>& cells)> frame_cells;
        std::function<void(std::vector<byte_range> ranges)> map_marks;
    };

    // `window` is the parent of the pane and of the name dialog.
    Tmarks_controller(QWidget* window, view shown);
    ~Tmarks_controller() override;

    // The tool pane (the window docks it) and its list.
    [[nodiscard]] Ttool_pane* dock() const { return dock_; }
    [[nodiscard]] Tpane_list* list() const { return list_; }
    [[nodiscard]] const mark_set& marks() const { return marks_; }

    // commands
    // Ctrl+B: marks the selection, or with none the cursor's byte (nothing past
    // the file's end), with the name the dialog asks for; a place already marked
    // keeps its place and takes the new name.
    void mark_here();
    // F2 / Shift+F2: the first mark after the cursor's byte, or the last before
    // it; a notice when there is none that way.
    void go_next(search_direction direction);
    // "Nalepi oznake": the marks of the clipboard's text, one a line; a bad line
    // is refused with the core's message, and then none is added.
    void paste();
    // Adds `marks` (the command line's --mark) to the open file's.
    void add(std::vector<mark> marks);
    // The mark of row `row` becomes the cursor's place; one past the file's end
    // is refused with a notice.
    void go_to_row(int row);
    // Removes the marks of the pane's selected rows.
    void remove_selected();
    // The whole list as text, on the clipboard: mark_text's form, one a line.
    void copy() const;

    // notices
    // Nothing stops: the marks are one file's until another is shown.
    void file_changed() override {}
    // Another file on show drops the marks; the same one (a reload, a failed
    // open of another) keeps them, and its size may leave some past its end. The
    // page on show gets its frames.
    void page_shown() override;

private:
    // The marks changed: the pane, the frames and the map follow.
    void marks_changed();
    void frame_page();

    QWidget* window_;
    view view_;
    mark_set marks_;
    // The file the marks belong to; nothing before the first open.
    std::optional<file_identity> owner_;
    Ttool_pane* dock_;
    Tpane_list* list_;
    Tmarks_model* model_;
};

}  // namespace vantrel
