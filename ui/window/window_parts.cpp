// The parts the window hosts, made and linked here: each gets what it needs of
// the view through its view record, the window docks the tool panes and puts
// their menu items in "Prikaz", and the few news that one part has for others
// (the selection changed, a comparison began or ended, the map holds other bins)
// are passed on. The window's own routines tell them the rest (ui/base/part.h),
// and the parts move the view only through those routines (viewer.h).

#include "ui/window/window_parts.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/base/file_names.h"
#include "ui/base/part.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_controller.h"
#include "ui/grid/page_cells.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/inspector_controller.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/marks_controller.h"
#include "ui/panes/strings_controller.h"
#include "ui/panes/tool_pane.h"
#include "ui/selection/checksum_controller.h"
#include "ui/selection/copy_controller.h"
#include "ui/selection/save_controller.h"
#include "ui/selection/select_controller.h"
#include "ui/window/help.h"
#include "ui/window/pane_keys.h"
#include "ui/window/viewer.h"
#include "ui/window/window_fit.h"
#include "ui_un_editor.h"

namespace vantrel {
namespace {

// Shows a place found: the byte at `offset` becomes the cursor's byte, its page
// shown, and the `length` bytes from it that lie on that page are marked until
// the cursor or the page next changes. The selection goes unless
// `keep_selection`: a find or a go-to shows a place of its own.
void show_found(Tviewer& v, const window_parts& parts, std::int64_t offset, int length, bool keep_selection)
{
    if (!keep_selection)
        parts.selection->clear();
    v.show_byte(offset);
    if (length > 0)
        v.form().tabela->set_mark(static_cast<int>(offset % page_size), length);
}

// The file map's bins while it is shown; none otherwise.
std::vector<byte_range> bins_on_show(const Tmap_controller& map)
{
    std::vector<byte_range> bins;
    if (!map.shown())
        return bins;
    const map_bins& all = map.strip()->bins();
    for (int bin = 0; bin < all.count(); ++bin)
        bins.push_back({all.first(bin), all.length(bin)});
    return bins;
}

// The selection; the map, the histogram and the inspector show it.
void show_selection(Tviewer& v, const window_parts& parts)
{
    const std::optional<byte_range> selected = parts.selection->selection();
    parts.map->set_marks(map_mark::selection,
                         selected ? std::vector<byte_range>{*selected} : std::vector<byte_range>{});
    parts.histogram->set_selection(selected);
    parts.strings->set_selection(selected);
    parts.inspector->selection_changed();
    v.selection_changed();
}

// Docks each tool pane, hidden, and puts its toggle in "Prikaz" under the name
// its key is given by: the map, the inspector and the marks beside the window's
// own area, the histogram (its 256 bars) and the strings (their texts) below it,
// where they have the width. The window's size follows the panes docked
// (window_fit.h).
void dock_panes(Tviewer& v, const window_parts& parts)
{
    QMainWindow& w = v.main_window();
    w.setDockOptions(QMainWindow::AllowTabbedDocks);
    w.addDockWidget(Qt::RightDockWidgetArea, parts.map->dock());
    w.addDockWidget(Qt::RightDockWidgetArea, parts.inspector->dock());
    w.splitDockWidget(parts.map->dock(), parts.inspector->dock(), Qt::Horizontal);
    w.addDockWidget(Qt::RightDockWidgetArea, parts.marks->dock());
    w.splitDockWidget(parts.inspector->dock(), parts.marks->dock(), Qt::Horizontal);
    w.addDockWidget(Qt::BottomDockWidgetArea, parts.histogram->dock());
    w.addDockWidget(Qt::BottomDockWidgetArea, parts.strings->dock());
    w.splitDockWidget(parts.histogram->dock(), parts.strings->dock(), Qt::Vertical);
    auto* fit = new Twindow_fit(w, *v.form().client, *v.form().StatusBar);
    auto* keys = new Tpane_keys(w, *v.form().tabela);
    for (const auto& [pane, name] :
         {std::pair{parts.inspector->dock(), "Inspektor1"}, std::pair{parts.map->dock(), "Mapa1"},
          std::pair{parts.histogram->dock(), "Histogram1"}, std::pair{parts.marks->dock(), "Oznake1"},
          std::pair{parts.strings->dock(), "Niske1"}}) {
        pane->toggleViewAction()->setObjectName(QString::fromLatin1(name));
        v.form().Prikaz1->addAction(pane->toggleViewAction());
        fit->follow(pane);
        keys->add(pane);
    }
}

}  // namespace

void host_parts(Tviewer& v, window_parts& parts)
{
    QMainWindow* w = &v.main_window();
    TstringGrid* tabela = v.form().tabela;
    window_parts* p = &parts;
    const auto selection = [p] { return p->selection->selection(); };
    const auto cursor_byte = [&v] { return v.cursor_byte(); };

    p->selection = new Tselect_controller(w, {cursor_byte, [&v](std::int64_t offset) { v.show_byte(offset); },
                                              [tabela](const std::bitset<page_size>& cells) {
                                                  tabela->set_marks(TstringGrid::cell_mark::selection, cells);
                                              }});
    // Shift with a key of the table extends the selection, a plain move clears it;
    // the mouse selects within the page. Either way the cursor moves as before.
    tabela->set_on_key([p](bool shift, const std::function<void()>& handle) { p->selection->key_move(shift, handle); });
    tabela->set_on_pointer([p](const TstringGrid::pointer_move& move) {
        const auto byte_of = [](grid_cell cell) {
            const grid_cell on_page{std::clamp(cell.col, 1, page_cols), std::clamp(cell.row, 1, page_rows)};
            return page_start(podaci.current_page) + page_index(on_page);
        };
        p->selection->pointer_move(byte_of(move.from), byte_of(move.to), move.press, move.shift);
    });
    p->find = new Tfind_controller(w, {[&v] { return v.cursor_offset(); },
                                       [&v, p](std::int64_t offset, int length, bool in_selection) {
                                           show_found(v, *p, offset, length, in_selection);
                                           if (length > 0)
                                               p->map->note_match(offset, length);
                                       },
                                       selection});
    p->checksums = new Tchecksum_controller(w, {selection});
    p->copy = new Tcopy_controller(w, {selection, cursor_byte, [p] { p->checksums->checksums(); }});
    p->compare = new Tcompare_controller(
        w, {[&v] { return v.pick_file(pick_purpose::compare); }, [&v] { return v.cursor_offset(); },
            [&v]() -> const shown_page& { return v.page_on_show(); },
            [&v, p](std::int64_t offset) { show_found(v, *p, offset, 0, false); },
            [tabela](int first, int count) { tabela->set_mark(first, count); },
            [tabela](const page_differences& cells) {
                tabela->set_marks(TstringGrid::cell_mark::difference, cells);
                tabela->notes_changed();
            },
            [p] { return bins_on_show(*p->map); },
            [p](const std::vector<byte_range>& differing) { p->map->set_marks(map_mark::difference, differing); }});
    tabela->set_cell_note([p](int index) { return p->compare->cell_note(index); });
    p->inspector = new Tinspector_controller(
        w, {cursor_byte, selection, [p, tabela]() -> std::optional<Tinspector_controller::view::compared_byte> {
                const compared_file* compared = p->compare->compared();
                if (compared == nullptr)
                    return std::nullopt;
                const int index = page_index({tabela->col(), tabela->row()});
                return {{p->compare->compared_byte_at(index), shown_file_name(podaci.file_name),
                         shown_file_name(compared->name)}};
            }});
    p->map = new Tmap_controller(
        w, {[&v](std::int32_t page) { v.show_page(page); }, [&v](int pages) { v.turn_pages(pages); }});
    p->histogram = new Thistogram_controller(w, {[&v]() -> const shown_page& { return v.page_on_show(); }});
    p->marks = new Tmarks_controller(
        w, {selection, cursor_byte, [&v, p](std::int64_t offset) { show_found(v, *p, offset, 0, false); },
            [tabela](const std::bitset<page_size>& cells) {
                tabela->set_marks(TstringGrid::cell_mark::bookmark, cells);
            },
            [p](std::vector<byte_range> ranges) { p->map->set_marks(map_mark::bookmark, std::move(ranges)); }});
    p->strings = new Tstrings_controller(
        w, {selection, [&v, p](std::int64_t offset, int length) { show_found(v, *p, offset, length, false); }});
    p->save = new Tsave_controller(w, {selection, [&v] { return v.pick_file(pick_purpose::save); }, [p] {
                                           std::vector<file_identity> viewed{open_file_status().identity};
                                           if (const compared_file* compared = p->compare->compared())
                                               viewed.push_back(compared->key.identity);
                                           return viewed;
                                       }});
    p->help = new Thelp(w);
    p->in_order = {p->selection, p->find,      p->copy,  p->checksums, p->compare, p->inspector,
                   p->map,       p->histogram, p->marks, p->strings,   p->save};

    QObject::connect(p->selection, &Tselect_controller::changed, w, [&v, p] { show_selection(v, *p); });
    QObject::connect(p->compare, &Tcompare_controller::comparing_changed, w, [&v, p] {
        p->inspector->comparing_changed();
        v.comparing_changed();
    });
    // The differences marked on the map follow its bins, and its showing.
    QObject::connect(p->map, &Tmap_controller::bins_changed, w, [p] { p->compare->map_changed(); });
    QObject::connect(p->map->dock(), &QDockWidget::visibilityChanged, w, [p] { p->compare->map_changed(); });
    dock_panes(v, *p);
}

void window_parts::file_changed() const
{
    for (Tpart* part : in_order)
        part->file_changed();
}

void window_parts::page_shown() const
{
    for (Tpart* part : in_order)
        part->page_shown();
}

void window_parts::cursor_moved() const
{
    for (Tpart* part : in_order)
        part->cursor_moved();
}

}  // namespace vantrel
