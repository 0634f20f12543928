/*
 * Puts the two language actions in one exclusive QActionGroup and keeps their check marks matching
 * current_language(), both after choose() and from the keep_translated callback.
 */
#include "ui/window/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

#include "ui_un_editor.h"

namespace vantrel {

Tlanguage_menu::Tlanguage_menu(QWidget* window, const Ui::Teditor& form) : QObject(window), form_(form)
{
    auto* choice = new QActionGroup(this);
    choice->addAction(form.Srpski1);
    choice->addAction(form.English1);
    // Also a language chosen before the window was made (the command line).
    keep_translated(window, [this] { check_current(); });
}

void Tlanguage_menu::choose(language chosen)
{
    set_language(chosen);
    check_current();
}

void Tlanguage_menu::check_current()
{
    form_.Srpski1->setChecked(current_language() == language::serbian);
    form_.English1->setChecked(current_language() == language::english);
}

}  // namespace vantrel
