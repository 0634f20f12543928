#pragma once
// The selection: a range of bytes of the open file, made with Shift and the
// table's keys, with the mouse, with "Izaberi sve" and with "Izaberi...". It is
// two offsets whatever its length (an anchor, where it began, and the end the
// cursor moves), so a selection of 1 byte and one of 512 GiB cost the same. The
// window shows it; the controller only keeps it and applies the rules that change
// it.

#include <QObject>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/byte_range.h"
#include "core/file_pages.h"
#include "ui/base/part.h"
#include "ui/selection/select_dialog.h"

class QWidget;

namespace vantrel {

// The bytes of `selected` that lie on page `page` (from 1), by page index: what
// the table marks. Nothing on page 0 or with no selection.
[[nodiscard]] std::bitset<page_size> page_selection(const std::optional<byte_range>& selected, std::int32_t page);

// "od 4096 (0x1000)": an offset or a length in decimal and in hex, as the
// selection is written for the user.
[[nodiscard]] QString decimal_and_hex(std::int64_t n);

class Tselect_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the byte the cursor stands on
    // (nothing while it stands on no byte cell), a way to show a byte (it becomes
    // the cursor's, its page shown, through the window's routines), and a way to
    // mark the selected cells of the page on show.
    struct view {
        std::function<std::optional<std::int64_t>()> cursor_offset;
        std::function<void(std::int64_t offset)> show_at;
        std::function<void(const std::bitset<page_size>& cells)> mark_cells;
    };

    // `window` is the parent of the "Izaberi..." dialog.
    Tselect_controller(QWidget* window, view shown);

    // The selected bytes of the open file: never empty, always inside the file;
    // nothing when nothing is selected.
    [[nodiscard]] std::optional<byte_range> selection() const;

    // "Izaberi sve": the whole file. The cursor stays.
    void select_all();
    // "Izaberi...": asks for a range (from, and to or a length, as typed offsets),
    // selects it and shows its first byte; a range outside the file is refused
    // with the message of parse_range and changes nothing.
    void select_range();
    // Nothing selected: Esc, a find's result, a go-to, another file.
    void clear();

    // notices
    void file_changed() override { clear(); }
    // Marks the selected cells of the page shown.
    void page_shown() override;

    // Runs `handle`, the whole handling of a table key (its move and the clicks it
    // causes). With `shift`, the selection then reaches from its anchor (the
    // cursor's byte before the first such key) to the cursor's byte; a key that
    // leaves the cursor where it was selects nothing new. Without, a move of the
    // cursor to another byte clears it. Errors of `handle` go on, after the
    // selection follows where the cursor was left.
    void key_move(bool shift, const std::function<void()>& handle);

    // A move of the cursor by the mouse within the page on show, from the byte
    // `from` to the byte `to`. A press without Shift clears the selection and
    // anchors a drag at `to`; a press with Shift extends the selection (or, with
    // none, one from `from`) to `to`; each move of a drag selects from the anchor
    // to `to`.
    void pointer_move(std::int64_t from, std::int64_t to, bool press, bool shift);

signals:
    // The selection is another now (or none).
    void changed();

private:
    void select(std::int64_t anchor, std::int64_t active);
    // Marks the selected cells of the page on show, and says the selection changed.
    void show_changed();

    QWidget* window_;
    view view_;
    select_request last_request_;
    // The selection runs from anchor_ to active_, both included, when selected_
    // is set (cut to the file); without it, anchor_ is where a drag began.
    bool selected_ = false;
    std::int64_t anchor_ = 0;
    std::int64_t active_ = 0;
};

}  // namespace vantrel
