// The window's tool panes: the value inspector, the file map and the histogram,
// docked beside and below the window's own area, and what they show of the
// file, the page and the cursor.

#include "ui/window/un_editor.h"

#include <QAction>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/file_pages.h"
#include "core/value_inspector.h"
#include "ui/compare/compare_controller.h"
#include "ui/grid/page_cells.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/inspector.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_pane.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/tool_pane.h"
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

// Shows in the inspector, while it is open, the values that start at the
// cursor's byte, read from the file (one read, whichever page they run into).
// When the read fails, the values that need it say so in the inspector: a cursor
// move brings no error box.
void inspect_cursor()
{
    Tinspector* inspector = editor->inspector();
    if (inspector == nullptr || !inspector->isVisible())
        return;
    if (podaci.file_name.empty()) {
        inspector->show_nothing();
        return;
    }
    const TstringGrid* tabela = editor->form().tabela;
    const bool on_byte = is_page_cell({tabela->col(), tabela->row()});
    const inspected_bytes read = on_byte ? read_cursor_bytes(editor->cursor_offset()) : inspected_bytes{};
    inspector->show_bytes(read.bytes, read.read_failed);
    const Tcompare_controller* comparison = editor->comparison();
    if (comparison != nullptr && comparison->comparing())
        inspector->show_compared(on_byte ? comparison->compared_byte_at(page_index({tabela->col(), tabela->row()}))
                                         : std::nullopt);
    else
        inspector->hide_compared();
}

// Tells the panes that follow the page which page is on show: the map marks it,
// the histogram counts it.
void show_page_in_panes()
{
    editor->file_map()->show_page(podaci.current_page);
    editor->histogram()->page_changed();
}

void Teditor::set_up_panes()
{
    // The map and the inspector beside the window's own area, in that order, the
    // histogram below it (its 256 bars want the width). Each is made docked and
    // hidden, so that it comes back where it was docked last.
    map_ = new Tmap_controller(this, {[](std::int32_t page) { set_page(page); },
                                      [this](int pages) {
                                          for (; pages > 0; --pages)
                                              sledeciClick();
                                          for (; pages < 0; ++pages)
                                              prethodniClick();
                                      }});
    histogram_ = new Thistogram_controller(this, {page_bytes_on_show});
    setDockOptions(QMainWindow::AllowTabbedDocks);
    inspector_pane_ = new Ttool_pane(QStringLiteral("Inspektor"), QStringLiteral("panel_inspektor"), this);
    map_pane_ = new Ttool_pane(QStringLiteral("Mapa"), QStringLiteral("panel_mapa"), this);
    map_pane_->setWidget(map_->pane());
    histogram_pane_ = new Ttool_pane(QStringLiteral("Histogram"), QStringLiteral("panel_histogram"), this);
    histogram_pane_->setWidget(histogram_->pane());
    addDockWidget(Qt::RightDockWidgetArea, map_pane_);
    addDockWidget(Qt::RightDockWidgetArea, inspector_pane_);
    splitDockWidget(map_pane_, inspector_pane_, Qt::Horizontal);
    addDockWidget(Qt::BottomDockWidgetArea, histogram_pane_);
    for (Ttool_pane* pane : {map_pane_, inspector_pane_, histogram_pane_})
        pane->hide();
    connect(inspector_pane_, &Ttool_pane::closed, this, [this] { ui_->Inspektor1->setChecked(false); });
    connect(map_pane_, &Ttool_pane::closed, this, [this] {
        ui_->Mapa1->setChecked(false);
        map_->set_shown(false);
        mark_differing_bins();
    });
    // The map's bins hold marks of the comparison's differences.
    connect(map_, &Tmap_controller::bins_changed, this, [this] { mark_differing_bins(); });
    connect(histogram_pane_, &Ttool_pane::closed, this, [this] {
        ui_->Histogram1->setChecked(false);
        histogram_->set_shown(false);
    });
}

void Teditor::Inspektor1Click()
{
    if (!ui_->Inspektor1->isChecked()) {
        inspector_pane_->hide();
        return;
    }
    if (inspector_ == nullptr) {
        inspector_ = new Tinspector(inspector_pane_);
        inspector_pane_->setWidget(inspector_);
    }
    inspector_pane_->show();
    inspect_cursor();
    inspector_->show_selection(selection());
}

void Teditor::Mapa1Click()
{
    map_pane_->setVisible(ui_->Mapa1->isChecked());
    map_->set_shown(ui_->Mapa1->isChecked());
    mark_differing_bins();
}

void Teditor::mark_differing_bins()
{
    map_->set_marks(map_mark::difference, {});
    const map_bins& bins = map_->strip()->bins();
    if (!compare_->comparing() || !map_->shown() || bins.count() == 0) {
        compare_->stop_marking();
        return;
    }
    std::vector<byte_range> ranges;
    ranges.reserve(static_cast<std::size_t>(bins.count()));
    for (int bin = 0; bin < bins.count(); ++bin)
        ranges.push_back({bins.first(bin), bins.length(bin)});
    compare_->mark_differing(std::move(ranges), [this](const std::vector<byte_range>& differing) {
        map_->set_marks(map_mark::difference, differing);
    });
}

void Teditor::Histogram1Click()
{
    histogram_pane_->setVisible(ui_->Histogram1->isChecked());
    histogram_->set_shown(ui_->Histogram1->isChecked());
}

}  // namespace vantrel
