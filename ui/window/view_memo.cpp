/*
 * Takes a snapshot of the window's view in the constructor and writes it back control by control
 * in restore: the page number, each ring column's width and row's height, every cell's text, the
 * cursor, the selector, the slider, the status panels, the "Ekran" fields and the viewer's
 * visibility.
 */
#include "ui/window/view_memo.h"

#include "core/file_pages.h"
#include "ui_un_editor.h"

namespace vantrel {

view_memo::view_memo(const Ui::Teditor& w, const shown_page& shown)
    : page_(podaci.current_page), shown_(shown), cursor_{w.tabela->col(), w.tabela->row()}
{
    for (int i = 0; i < grid_size; ++i) {
        // Each pair holds column i's width, then row i's height; cell (i, j) is kept at i *
        // grid_size + j, so (1, 2) sits at grid_size + 2, the index restore reads back.
        ring_[static_cast<std::size_t>(i)] = {w.tabela->col_width(i), w.tabela->row_height(i)};
        for (int j = 0; j < grid_size; ++j)
            cells_[static_cast<std::size_t>(i * grid_size + j)] = w.tabela->cell(i, j);
    }
    pages_ = w.combo_poz->page_count();
    selected_ = w.combo_poz->currentIndex();
    slider_ = w.TrackBar->value();
    for (int i = 0; i < Tstatus_bar::panel_count; ++i)
        panels_[static_cast<std::size_t>(i)] = w.StatusBar->panel_text(i);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i] = {fields_of(w)[i]->text(), fields_of(w)[i]->palette()};
    viewer_shown_ = w.grupa_editor->isVisible();
}

void view_memo::restore(Ui::Teditor& w) const
{
    podaci.current_page = page_;
    for (int i = 0; i < grid_size; ++i) {
        w.tabela->set_col_width(i, ring_[static_cast<std::size_t>(i)].first);
        w.tabela->set_row_height(i, ring_[static_cast<std::size_t>(i)].second);
        for (int j = 0; j < grid_size; ++j)
            w.tabela->set_cell(i, j, cells_[static_cast<std::size_t>(i * grid_size + j)]);
    }
    w.tabela->place_cursor(cursor_);
    // The page count goes back first, so the saved index lies within the selector's items.
    w.combo_poz->set_page_count(pages_);
    w.combo_poz->setCurrentIndex(selected_);
    w.TrackBar->setValue(slider_);
    for (int i = 0; i < Tstatus_bar::panel_count; ++i)
        w.StatusBar->set_panel_text(i, panels_[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_of(w)[i]->setPalette(fields_[i].second);
        fields_of(w)[i]->setText(fields_[i].first);
    }
    w.grupa_editor->setVisible(viewer_shown_);
}

std::array<QLineEdit*, 5> view_memo::fields_of(const Ui::Teditor& w)
{
    // Constructor and restore both index this fixed order, so field i pairs with fields_[i].
    return {w.edit_chr, w.edit_chr2, w.edit_ord, w.edit_hex, w.edit_bin};
}

}  // namespace vantrel
