/*
 * Keeps the selection as an anchor offset, an active offset and a selected_ flag, and turns it
 * into a byte_range clipped to the file on request. Every change goes through select or clear.
 * Both mark the cells of the current page through the view and emit changed. Keys, pointer moves,
 * select-all and the range dialog all feed those two calls. key_move reads the cursor before and
 * after the key's own handling to decide what changes.
 */
#include "ui/selection/select_controller.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "core/typed_input.h"
#include "ui/selection/select_dialog.h"

namespace vantrel {

// The selection is intersected with the page's span: from = max(first, page start), to = min(end,
// page start + page_size), and each offset in between is marked by its index within the page.
std::bitset<page_size> page_selection(const std::optional<byte_range>& selected, std::int32_t page)
{
    std::bitset<page_size> marks;
    if (!selected || page < 1)
        return marks;
    const std::int64_t page_first = page_start(page);
    const std::int64_t from = std::max(selected->first, page_first);
    // For a selection lying off this page, to is at most from, so the loop sets nothing.
    const std::int64_t to = std::min(selected->end(), page_first + page_size);
    for (std::int64_t k = from; k < to; ++k)
        marks.set(static_cast<std::size_t>(k - page_first));
    return marks;
}

QString decimal_and_hex(std::int64_t n)
{
    return QString::number(n) + QStringLiteral(" (0x") + QString::number(n, 16).toUpper() + u')';
}

Tselect_controller::Tselect_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

std::optional<byte_range> Tselect_controller::selection() const
{
    if (!selected_ || podaci.file_name.empty())
        return std::nullopt;
    // The range is cut to the file size, so bytes past the end drop out; if nothing remains,
    // nothing counts as selected.
    const byte_range selected = clipped(range_between(anchor_, active_), podaci.file_size);
    if (selected.empty())
        return std::nullopt;
    return selected;
}

void Tselect_controller::select(std::int64_t anchor, std::int64_t active)
{
    anchor_ = anchor;
    active_ = active;
    selected_ = true;
    show_changed();
}

void Tselect_controller::clear()
{
    // Clearing an already empty selection neither marks cells nor emits changed.
    if (!std::exchange(selected_, false))
        return;
    show_changed();
}

void Tselect_controller::page_shown()
{
    view_.mark_cells(page_selection(selection(), podaci.current_page));
}

void Tselect_controller::show_changed()
{
    page_shown();
    emit changed();
}

void Tselect_controller::select_all()
{
    if (podaci.file_name.empty())
        return;
    // Both ends are included, so the last byte is file_size - 1.
    select(0, podaci.file_size - 1);
}

void Tselect_controller::select_range()
{
    if (podaci.file_name.empty())
        return;
    const std::optional<select_request> request = select_dialog()(window_, last_request_);
    if (!request)
        return;
    last_request_ = *request;
    // Without a cursor on a byte, parse_range is given 0 as the cursor's offset.
    const std::optional<std::int64_t> cursor = view_.cursor_offset();
    const byte_range range = parse_range(request->from.toStdString(), request->to_or_length.toStdString(),
                                         request->is_length, cursor.value_or(0), podaci.file_size);
    // The first byte is shown with the cursor on it, and the anchor is the last:
    // Shift and a key then move the selection's beginning.
    view_.show_at(range.first);
    select(range.last(), range.first);
}

void Tselect_controller::key_move(bool shift, const std::function<void()>& handle)
{
    const std::optional<std::int64_t> before = view_.cursor_offset();
    const auto follow = [this, shift, before] {
        const std::optional<std::int64_t> after = view_.cursor_offset();
        // If the cursor stood on no byte before or after the key, the selection is left as it was.
        if (!before || !after || podaci.file_name.empty())
            return;
        if (!shift) {
            if (*after != *before)
                clear();
            return;
        }
        // An existing selection keeps its anchor; otherwise the new anchor is where the cursor
        // stood before the key.
        if (selected_)
            select(anchor_, *after);
        else if (*after != *before)
            select(*before, *after);
    };
    // follow also runs when handle throws, so the selection matches where the cursor ended up
    // before the error goes on.
    try {
        handle();
    } catch (...) {
        follow();
        throw;
    }
    follow();
}

void Tselect_controller::pointer_move(std::int64_t from, std::int64_t to, bool press, bool shift)
{
    if (podaci.file_name.empty())
        return;
    if (press && !shift) {
        // Setting anchor_ after clear, with selected_ off, records where a drag begins without
        // selecting anything yet.
        clear();
        anchor_ = to;
        return;
    }
    // A Shift press with nothing selected anchors at the previous cursor byte; with a selection,
    // the anchor stays.
    if (press && !selected_)
        anchor_ = from;
    if (!press && !selected_ && to == anchor_)
        return;  // dragged back to where it began before selecting anything
    select(anchor_, to);
}

}  // namespace vantrel
