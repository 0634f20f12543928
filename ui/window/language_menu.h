#pragma once
// "Jezik / Language": the window's two languages, each named in its own words
// ("Srpski", "English") whichever is on screen, the one on screen checked. A
// choice changes every text at once, open panes and dialogs included
// (ui/base/language.h), and lasts for the run.

#include <QObject>

#include "ui/base/language.h"

class QWidget;

namespace Ui {
class Teditor;
}

namespace vantrel {

class Tlanguage_menu : public QObject {
    Q_OBJECT
public:
    // The menu's items of `form`, the form of `window`.
    Tlanguage_menu(QWidget* window, const Ui::Teditor& form);

    // Makes `chosen` the language on screen.
    void choose(language chosen);

private:
    void check_current();

    const Ui::Teditor& form_;
};

}  // namespace vantrel
