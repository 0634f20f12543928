#include "ui/window/view_memo.h"

#include "core/file_pages.h"
#include "ui/window/un_editor.h"
#include "ui_un_editor.h"

namespace vantrel {

view_memo::view_memo(const Teditor& w, const shown_page& shown)
    : page_(podaci.current_page), shown_(shown), cursor_{w.form().tabela->col(), w.form().tabela->row()}
{
    for (int i = 0; i < grid_size; ++i) {
        ring_[static_cast<std::size_t>(i)] = {w.form().tabela->col_width(i), w.form().tabela->row_height(i)};
        for (int j = 0; j < grid_size; ++j)
            cells_[static_cast<std::size_t>(i * grid_size + j)] = w.form().tabela->cell(i, j);
    }
    pages_ = w.form().combo_poz->page_count();
    selected_ = w.form().combo_poz->currentIndex();
    slider_ = w.form().TrackBar->value();
    for (int i = 0; i < Tstatus_bar::panel_count; ++i)
        panels_[static_cast<std::size_t>(i)] = w.form().StatusBar->panel_text(i);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i] = {fields_of(w)[i]->text(), fields_of(w)[i]->palette()};
    viewer_shown_ = w.form().grupa_editor->isVisible();
}

void view_memo::restore(Teditor& w) const
{
    podaci.current_page = page_;
    for (int i = 0; i < grid_size; ++i) {
        w.form().tabela->set_col_width(i, ring_[static_cast<std::size_t>(i)].first);
        w.form().tabela->set_row_height(i, ring_[static_cast<std::size_t>(i)].second);
        for (int j = 0; j < grid_size; ++j)
            w.form().tabela->set_cell(i, j, cells_[static_cast<std::size_t>(i * grid_size + j)]);
    }
    w.form().tabela->place_cursor(cursor_);
    w.form().combo_poz->set_page_count(pages_);
    w.form().combo_poz->setCurrentIndex(selected_);
    w.form().TrackBar->setValue(slider_);
    for (int i = 0; i < Tstatus_bar::panel_count; ++i)
        w.form().StatusBar->set_panel_text(i, panels_[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_of(w)[i]->setPalette(fields_[i].second);
        fields_of(w)[i]->setText(fields_[i].first);
    }
    w.form().grupa_editor->setVisible(viewer_shown_);
}

std::array<QLineEdit*, 5> view_memo::fields_of(const Teditor& w)
{
    return {w.form().edit_chr, w.form().edit_chr2, w.form().edit_ord, w.form().edit_hex, w.form().edit_bin};
}

}  // namespace vantrel
