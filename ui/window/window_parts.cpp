// The parts the window hosts, made and linked here: each gets what it needs of
// the view through its view record, the window docks the tool panes and puts
// their menu items in "Prikaz", and the few news that one part has for others
// (the selection changed, a comparison began or ended, the map holds other bins)
// are passed on. The window's own routines tell them the rest (ui/base/part.h),
// and the parts move the view only through those routines.

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/base/file_names.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_controller.h"
#include "ui/grid/page_cells.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/inspector_controller.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/tool_pane.h"
#include "ui/select/checksum_controller.h"
#include "ui/select/copy_controller.h"
#include "ui/select/select_controller.h"
#include "ui/window/file_panel.h"
#include "ui/window/help.h"
#include "ui/window/open_dialog.h"
#include "ui/window/un_editor.h"
#include "ui_un_editor.h"

namespace vantrel {
namespace {

// The bytes of the page on show, as loaded: what the histogram counts of the page.
std::vector<std::uint8_t> page_bytes_on_show()
{
    if (podaci.file_name.empty())
        return {};
    const Tslog& page = page_on_show().bytes;
    const auto length = static_cast<std::ptrdiff_t>(std::clamp<std::int32_t>(page.length, 0, page_size));
    return {page.data.begin(), page.data.begin() + length};
}

}  // namespace

void Teditor::make_parts()
{
    TstringGrid* tabela = ui_->tabela;
    parts_.selection = new Tselect_controller(this, {[this] { return cursor_byte(); },
                                            [this](std::int64_t offset) { show_byte(offset); },
                                            [tabela](const std::bitset<page_size>& cells) {
                                                tabela->set_marks(TstringGrid::cell_mark::selection, cells);
                                            }});
    // Shift with a key of the table extends the selection, a plain move clears it;
    // the mouse selects within the page. Either way the cursor moves as before.
    tabela->set_on_key([this](bool shift, const std::function<void()>& handle) { parts_.selection->key_move(shift, handle); });
    tabela->set_on_pointer([this](const TstringGrid::pointer_move& move) {
        const auto byte_of = [](grid_cell cell) {
            const grid_cell on_page{std::clamp(cell.col, 1, page_cols), std::clamp(cell.row, 1, page_rows)};
            return page_start(podaci.current_page) + page_index(on_page);
        };
        parts_.selection->pointer_move(byte_of(move.from), byte_of(move.to), move.press, move.shift);
    });
    parts_.find = new Tfind_controller(
        this, {[this] { return cursor_offset(); },
               [this](std::int64_t offset, int length, bool in_selection) {
                   show_found(offset, length, in_selection);
                   if (length > 0)
                       parts_.map->note_match(offset, length);
               },
               [this] { return selection(); }});
    parts_.checksums = new Tchecksum_controller(this, {[this] { return selection(); }});
    parts_.copy = new Tcopy_controller(
        this, {[this] { return selection(); }, [this] { return cursor_byte(); }, [this] { parts_.checksums->checksums(); }});
    parts_.compare = new Tcompare_controller(
        this,
        {[this]() -> std::optional<std::string> {
             // The second file is chosen in the open dialog, asked for as itself.
             QString file_name;
             dialog_otvori_->set_purpose(pick_purpose::compare);
             if (!open_dialog()(*dialog_otvori_, file_name))
                 return std::nullopt;
             return name_bytes(file_name);
         },
         [this] { return cursor_offset(); }, page_on_show, [this](std::int64_t offset) { show_found(offset, 0, false); },
         [tabela](int first, int count) { tabela->set_mark(first, count); },
         [tabela](const page_differences& cells) {
             tabela->set_marks(TstringGrid::cell_mark::difference, cells);
             tabela->notes_changed();
         },
         [this] {
             std::vector<byte_range> bins;
             if (!parts_.map->shown())
                 return bins;
             const map_bins& all = parts_.map->strip()->bins();
             for (int bin = 0; bin < all.count(); ++bin)
                 bins.push_back({all.first(bin), all.length(bin)});
             return bins;
         },
         [this](const std::vector<byte_range>& differing) { parts_.map->set_marks(map_mark::difference, differing); }});
    tabela->set_cell_note([this](int index) { return parts_.compare->cell_note(index); });
    parts_.inspector = new Tinspector_controller(
        this, {[this] { return cursor_byte(); }, [this] { return selection(); },
               [this]() -> std::optional<Tinspector_controller::view::compared_byte> {
                   const compared_file* compared = parts_.compare->compared();
                   if (compared == nullptr)
                       return std::nullopt;
                   const int index = page_index({ui_->tabela->col(), ui_->tabela->row()});
                   return {{parts_.compare->compared_byte_at(index), shown_file_name(podaci.file_name),
                            shown_file_name(compared->name)}};
               }});
    parts_.map = new Tmap_controller(this, {set_page, [this](int pages) {
                                          for (; pages > 0; --pages)
                                              sledeciClick();
                                          for (; pages < 0; ++pages)
                                              prethodniClick();
                                      }});
    parts_.histogram = new Thistogram_controller(this, {page_bytes_on_show});
    parts_.help = new Thelp(this);
    parts_.in_order = {parts_.selection, parts_.find,      parts_.copy, parts_.checksums,
                       parts_.compare,   parts_.inspector, parts_.map,  parts_.histogram};

    connect(parts_.selection, &Tselect_controller::changed, this, [this] {
        const std::optional<byte_range> selected = selection();
        parts_.map->set_marks(map_mark::selection, selected ? std::vector<byte_range>{*selected} : std::vector<byte_range>{});
        parts_.histogram->set_selection(selected);
        parts_.inspector->selection_changed();
        file_panel_->show();
    });
    connect(parts_.compare, &Tcompare_controller::comparing_changed, this, [this] {
        parts_.inspector->comparing_changed();
        show_file_name();
        enable_commands();
    });
    // The differences marked on the map follow its bins, and its showing.
    connect(parts_.map, &Tmap_controller::bins_changed, this, [this] { parts_.compare->map_changed(); });
    connect(parts_.map->dock(), &QDockWidget::visibilityChanged, this, [this] { parts_.compare->map_changed(); });

    // The map and the inspector beside the window's own area, in that order, the
    // histogram below it (its 256 bars want the width). Each is docked and hidden,
    // so that it comes back where it was docked last; its menu item is its own.
    setDockOptions(QMainWindow::AllowTabbedDocks);
    addDockWidget(Qt::RightDockWidgetArea, parts_.map->dock());
    addDockWidget(Qt::RightDockWidgetArea, parts_.inspector->dock());
    splitDockWidget(parts_.map->dock(), parts_.inspector->dock(), Qt::Horizontal);
    addDockWidget(Qt::BottomDockWidgetArea, parts_.histogram->dock());
    for (const auto& [pane, name] : {std::pair{parts_.inspector->dock(), "Inspektor1"}, std::pair{parts_.map->dock(), "Mapa1"},
                                     std::pair{parts_.histogram->dock(), "Histogram1"}}) {
        pane->toggleViewAction()->setObjectName(QString::fromLatin1(name));
        ui_->Prikaz1->addAction(pane->toggleViewAction());
    }
}

void Teditor::tell_page_shown()
{
    for (Tpart* part : parts_.in_order)
        part->page_shown();
}

void Teditor::tell_cursor_moved()
{
    for (Tpart* part : parts_.in_order)
        part->cursor_moved();
}

std::optional<std::int64_t> Teditor::cursor_byte() const
{
    if (podaci.file_name.empty() || !is_page_cell({ui_->tabela->col(), ui_->tabela->row()}))
        return std::nullopt;
    return cursor_offset();
}

void Teditor::show_found(std::int64_t offset, int length, bool keep_selection)
{
    if (!keep_selection)
        parts_.selection->clear();
    show_byte(offset);
    // The match's bytes on the page on show; a move of the cursor or the page
    // takes the mark away.
    if (length > 0)
        ui_->tabela->set_mark(static_cast<int>(offset % page_size), length);
}

void Teditor::show_byte(std::int64_t offset)
{
    // Through the routines every page change and cursor change take, so that the
    // slider, selector and panels agree with what is shown.
    const std::int32_t page = page_holding(offset);
    const grid_cell cell = page_cell(static_cast<int>(offset % page_size));
    if (page != podaci.current_page)
        set_page(page);
    ui_->tabela->set_row(cell.row);
    ui_->tabela->set_col(cell.col);
    show_position();
}

}  // namespace vantrel
