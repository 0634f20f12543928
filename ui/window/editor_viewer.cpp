// The window as the parts it hosts see it (viewer.h): each move goes through the
// window's own routines.

#include "ui/base/file_names.h"
#include "ui/grid/page_cells.h"
#include "ui/window/file_panel.h"
#include "ui/window/un_editor.h"
#include "ui_un_editor.h"

namespace vantrel {

// Null with no file open, or when the cursor is on a cell that is not a page cell; otherwise the
// cursor's offset.
std::optional<std::int64_t> Teditor::cursor_byte() const
{
    if (podaci.file_name.empty() || !is_page_cell({ui_->tabela->col(), ui_->tabela->row()}))
        return std::nullopt;
    return cursor_offset();
}

const shown_page& Teditor::page_on_show() const
{
    return vantrel::page_on_show();
}

// The page is turned only when the byte lies on another page. The row and column are set
// afterwards, so that they land on the new page.
void Teditor::show_byte(std::int64_t offset)
{
    const std::int32_t page = page_holding(offset);
    const grid_cell cell = page_cell(static_cast<int>(offset % page_size));
    if (page != podaci.current_page)
        set_page(page);
    ui_->tabela->set_row(cell.row);
    ui_->tabela->set_col(cell.col);
    show_position();
}

void Teditor::show_page(std::int32_t page)
{
    set_page(page);
}

// A positive count steps forward that many pages and a negative one steps back, one click per
// page; zero does nothing.
void Teditor::turn_pages(int pages)
{
    for (; pages > 0; --pages)
        sledeciClick();
    for (; pages < 0; ++pages)
        prethodniClick();
}

// The purpose is set before the dialog runs. A cancelled dialog gives nothing, and a chosen name
// is returned as bytes.
std::optional<std::string> Teditor::pick_file(pick_purpose purpose)
{
    QString file_name;
    dialog_otvori_->set_purpose(purpose);
    if (!open_dialog()(*dialog_otvori_, file_name))
        return std::nullopt;
    return name_bytes(file_name);
}

void Teditor::selection_changed()
{
    file_panel_->show();
}

// The comparing rows of the command table depend on this state, so the commands are enabled anew.
void Teditor::comparing_changed()
{
    show_file_name();
    enable_commands();
}

}  // namespace vantrel
