// The commands of the window's menus: what each runs, in its part or in the
// window, and when it can be used. Their keys are the key table's (key_table.h).

#include <QAction>
#include <QMenu>
#include <span>

#include "core/file_pages.h"
#include "ui/base/error_box.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_controller.h"
#include "ui/select/checksum_controller.h"
#include "ui/select/copy_controller.h"
#include "ui/select/select_controller.h"
#include "ui/window/help.h"
#include "ui/window/un_editor.h"
#include "ui_un_editor.h"

namespace vantrel {

// A command: its menu item in the form, what it runs and when it can be used.
// The routines run from inside the window, which reaches its parts.
struct Teditor::command {
    enum class usable {
        always,
        with_file,  // while a file is open
        comparing,  // while the open file is compared with another
    };
    QAction* Ui::Teditor::*item;
    void (*run)(Teditor& w);
    usable when;
};

std::span<const Teditor::command> Teditor::commands()
{
    using enum command::usable;
    static const command rows[] = {
        {&Ui::Teditor::Otvori1, [](Teditor& w) { w.Otvori1Click(); }, always},
        {&Ui::Teditor::Ponovoucitaj1, [](Teditor& w) { w.Ponovoucitaj1Click(); }, with_file},
        {&Ui::Teditor::Trazi1, [](Teditor& w) { w.find_->find(); }, with_file},
        {&Ui::Teditor::Trazidalje1, [](Teditor& w) { w.find_->find_again(search_direction::forward); },
         with_file},
        {&Ui::Teditor::Trazinazad1, [](Teditor& w) { w.find_->find_again(search_direction::backward); },
         with_file},
        {&Ui::Teditor::Idina1, [](Teditor& w) { w.find_->go_to(); }, with_file},
        {&Ui::Teditor::Izaberisve1, [](Teditor& w) { w.select_->select_all(); }, with_file},
        {&Ui::Teditor::Izaberi1, [](Teditor& w) { w.select_->select_range(); }, with_file},
        {&Ui::Teditor::Kopiraj1, [](Teditor& w) { w.copy_->copy(copy_form::hex_spaced); }, with_file},
        {&Ui::Teditor::Hexsarazmacima1, [](Teditor& w) { w.copy_->copy(copy_form::hex_spaced); }, with_file},
        {&Ui::Teditor::Hexbezrazmaka1, [](Teditor& w) { w.copy_->copy(copy_form::hex_joined); }, with_file},
        {&Ui::Teditor::Cniz1, [](Teditor& w) { w.copy_->copy(copy_form::c_array); }, with_file},
        {&Ui::Teditor::Pythonbajtovi1, [](Teditor& w) { w.copy_->copy(copy_form::python_bytes); }, with_file},
        {&Ui::Teditor::Base641, [](Teditor& w) { w.copy_->copy(copy_form::base64); }, with_file},
        {&Ui::Teditor::Tekst12501, [](Teditor& w) { w.copy_->copy(copy_form::text_1250); }, with_file},
        {&Ui::Teditor::Tekst12521, [](Teditor& w) { w.copy_->copy(copy_form::text_1252); }, with_file},
        {&Ui::Teditor::TekstUTF81, [](Teditor& w) { w.copy_->copy(copy_form::text_utf8); }, with_file},
        {&Ui::Teditor::Kopirajpoziciju1, [](Teditor& w) { w.copy_->copy_position(); }, with_file},
        {&Ui::Teditor::Kontrolnesume1, [](Teditor& w) { w.checksums_->checksums(); }, with_file},
        {&Ui::Teditor::Uporedisa1, [](Teditor& w) { w.compare_->compare_with(); }, with_file},
        {&Ui::Teditor::Zavrsiporedjenje1, [](Teditor& w) { w.compare_->end(); }, comparing},
        {&Ui::Teditor::Sledecarazlika1,
         [](Teditor& w) { w.compare_->next_difference(search_direction::forward); }, comparing},
        {&Ui::Teditor::Prethodnarazlika1,
         [](Teditor& w) { w.compare_->next_difference(search_direction::backward); }, comparing},
        {&Ui::Teditor::Rezultatporedjenja1, [](Teditor& w) { w.compare_->summarize(); }, comparing},
        {&Ui::Teditor::Izlaz1, [](Teditor& w) { w.Izlaz1Click(); }, always},
        {&Ui::Teditor::Znakovi1,
         [](Teditor& w) {
             w.ui_->Znakovi1->setChecked(true);
             w.ui_->tabela->set_show_hex(false);
         },
         always},
        {&Ui::Teditor::Hex1,
         [](Teditor& w) {
             // Chosen while on show, "Hex" goes back to "Znakovi".
             if (!w.ui_->Hex1->isChecked())
                 w.ui_->Znakovi1->setChecked(true);
             w.ui_->tabela->set_show_hex(w.ui_->Hex1->isChecked());
         },
         always},
        {&Ui::Teditor::Tasteri1, [](Teditor& w) { w.help_->show_keys(); }, always},
        {&Ui::Teditor::Oprogramu1, [](Teditor& w) { w.help_->show_about(); }, always},
    };
    return rows;
}

void Teditor::connect_commands()
{
    for (const command& row : commands()) {
        connect((*ui_).*row.item, &QAction::triggered, this, [this, run = row.run] { guarded([&] { run(*this); }); });
    }
    enable_commands();
}

void Teditor::enable_commands()
{
    const bool file_open = !podaci.file_name.empty();
    const bool compared = compare_->comparing();
    for (const command& row : commands()) {
        using enum command::usable;
        const bool enabled =
            row.when == always || (row.when == with_file && file_open) || (row.when == comparing && compared);
        ((*ui_).*row.item)->setEnabled(enabled);
    }
    ui_->Kopirajkao1->setEnabled(file_open);
}

}  // namespace vantrel
