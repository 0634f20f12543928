// The commands of the window's menus that run in a part: what each runs, and
// when it can be used. Their keys are the key table's (key_table.h); the
// window's own commands (Otvori, Ponovo ucitaj, Izlaz) are its handlers.

#include <QAction>
#include <QMenu>

#include "ui/base/error_box.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_controller.h"
#include "ui/panes/marks_controller.h"
#include "ui/selection/checksum_controller.h"
#include "ui/selection/copy_controller.h"
#include "ui/selection/save_controller.h"
#include "ui/selection/select_controller.h"
#include "ui/window/help.h"
#include "ui/window/commands.h"
#include "ui_un_editor.h"

namespace vantrel {
namespace {

// When a command can be used.
enum class usable {
    // The command is enabled whether or not a file is open.
    always,
    with_file,  // while a file is open
    comparing,  // while the open file is compared with another
};

// A command: its menu item in the form, what it runs and when it can be used.
struct command {
    // A pointer to a member of the form, so one table serves whichever form is passed;
    // `form.*item` picks out the action.
    QAction* Ui::Teditor::*item;
    // A plain function pointer: each lambda in the table captures nothing, so it converts to one.
    void (*run)(const Ui::Teditor& form, const window_parts& parts);
    // enable_part_commands() reads this to decide whether the item is enabled.
    usable when;
};

using enum usable;
using form = Ui::Teditor;
using parts = window_parts;

// Each row is connected and enabled on its own. Two rows may run the same thing: Kopiraj1 and
// Hexsarazmacima1 both copy spaced hex.
const command commands[] = {
    {&form::Trazi1, [](const form&, const parts& p) { p.find->find(); }, with_file},
    {&form::Trazidalje1, [](const form&, const parts& p) { p.find->find_again(search_direction::forward); }, with_file},
    {&form::Trazinazad1, [](const form&, const parts& p) { p.find->find_again(search_direction::backward); },
     with_file},
    {&form::Idina1, [](const form&, const parts& p) { p.find->go_to(); }, with_file},
    {&form::Izaberisve1, [](const form&, const parts& p) { p.selection->select_all(); }, with_file},
    {&form::Izaberi1, [](const form&, const parts& p) { p.selection->select_range(); }, with_file},
    {&form::Kopiraj1, [](const form&, const parts& p) { p.copy->copy(copy_form::hex_spaced); }, with_file},
    {&form::Hexsarazmacima1, [](const form&, const parts& p) { p.copy->copy(copy_form::hex_spaced); }, with_file},
    {&form::Hexbezrazmaka1, [](const form&, const parts& p) { p.copy->copy(copy_form::hex_joined); }, with_file},
    {&form::Cniz1, [](const form&, const parts& p) { p.copy->copy(copy_form::c_array); }, with_file},
    {&form::Pythonbajtovi1, [](const form&, const parts& p) { p.copy->copy(copy_form::python_bytes); }, with_file},
    {&form::Base641, [](const form&, const parts& p) { p.copy->copy(copy_form::base64); }, with_file},
    {&form::Tekst12501, [](const form&, const parts& p) { p.copy->copy(copy_form::text_1250); }, with_file},
    {&form::Tekst12521, [](const form&, const parts& p) { p.copy->copy(copy_form::text_1252); }, with_file},
    {&form::TekstUTF81, [](const form&, const parts& p) { p.copy->copy(copy_form::text_utf8); }, with_file},
    {&form::Kopirajpoziciju1, [](const form&, const parts& p) { p.copy->copy_position(); }, with_file},
    {&form::Kontrolnesume1, [](const form&, const parts& p) { p.checksums->checksums(); }, with_file},
    {&form::Sacuvajizborkao1, [](const form&, const parts& p) { p.save->save_selection(); }, with_file},
    {&form::Oznaci1, [](const form&, const parts& p) { p.marks->mark_here(); }, with_file},
    {&form::Sledecaoznaka1, [](const form&, const parts& p) { p.marks->go_next(search_direction::forward); },
     with_file},
    {&form::Prethodnaoznaka1, [](const form&, const parts& p) { p.marks->go_next(search_direction::backward); },
     with_file},
    {&form::Nalepioznake1, [](const form&, const parts& p) { p.marks->paste(); }, with_file},
    {&form::Uporedisa1, [](const form&, const parts& p) { p.compare->compare_with(); }, with_file},
    {&form::Zavrsiporedjenje1, [](const form&, const parts& p) { p.compare->end(); }, comparing},
    {&form::Sledecarazlika1, [](const form&, const parts& p) { p.compare->next_difference(search_direction::forward); },
     comparing},
    {&form::Prethodnarazlika1,
     [](const form&, const parts& p) { p.compare->next_difference(search_direction::backward); }, comparing},
    {&form::Rezultatporedjenja1, [](const form&, const parts& p) { p.compare->summarize(); }, comparing},
    {&form::Znakovi1,
     [](const form& f, const parts&) {
         // Znakovi1 is checked again whatever triggering did to it, and the grid then shows
         // characters.
         f.Znakovi1->setChecked(true);
         f.tabela->set_show_hex(false);
     },
     always},
    {&form::Hex1,
     [](const form& f, const parts&) {
         // Chosen while on show, "Hex" goes back to "Znakovi".
         if (!f.Hex1->isChecked())
             f.Znakovi1->setChecked(true);
         // Hex1's state is read after the possible re-check. If it was just unchecked, Znakovi1 is
         // checked and the grid shows characters; if it was just checked, the grid shows hex.
         f.tabela->set_show_hex(f.Hex1->isChecked());
     },
     always},
    {&form::Tasteri1, [](const form&, const parts& p) { p.help->show_keys(); }, always},
    {&form::Oprogramu1, [](const form&, const parts& p) { p.help->show_about(); }, always},
};

}  // namespace

// Every row of the table gets one connection from its action's triggered signal.
void connect_part_commands(const Ui::Teditor& form, const window_parts& parts)
{
    for (const command& row : commands) {
        // The action itself is the context object, so the connection ends with the action. `run`
        // is captured by value, but `form` and `parts` by reference, so both must outlive the
        // actions.
        QObject::connect(form.*row.item, &QAction::triggered, form.*row.item,
                         [&form, &parts, run = row.run] { guarded([&] { run(form, parts); }); });
    }
}

void enable_part_commands(const Ui::Teditor& form, const window_parts& parts, bool file_open)
{
    // Read once, before the loop, so every comparing row gets the same answer.
    const bool compared = parts.compare->comparing();
    // Rows marked always are always enabled. Rows marked with_file follow file_open. Rows marked
    // comparing follow only the comparison, whatever file_open says.
    for (const command& row : commands)
        (form.*row.item)
            ->setEnabled(row.when == always || (row.when == with_file && file_open) ||
                         (row.when == comparing && compared));
    // Kopirajkao1 has no row in the table; it follows file_open, as the with_file rows do.
    form.Kopirajkao1->setEnabled(file_open);
}

}  // namespace vantrel
