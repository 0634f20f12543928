#pragma once
// Every key and mouse action of the window, in one table. The menus' commands and
// the window's own shortcuts take their keys from it (apply_key_table), and
// "Pomoc > Tasteri" lists it: what the help says is what the keys do.

#include <QString>
#include <span>
#include <string_view>

class QWidget;

namespace vantrel {

struct key_row {
    // With a command: one key sequence in Qt's portable text ("Ctrl+F",
    // "Shift+F3"); a command with two keys has two rows. Without: the keys or the
    // mouse action in words, as the help shows them (key_text()).
    std::string_view keys;
    // The objectName of the window's QAction or QShortcut that the key runs
    // ("Otvori1"); empty for what a control takes itself, which is only listed.
    std::string_view command;
    // What it does, in Serbian without diacritics: the source of its translation
    // (what_text()).
    std::string_view what;
};

// A row's keys and what it does, as the window's language says them.
[[nodiscard]] QString key_text(const key_row& row);
[[nodiscard]] QString what_text(const key_row& row);

// The rows, in the order the help lists them.
[[nodiscard]] std::span<const key_row> key_table();

// Gives each QAction and QShortcut of `window` (its children, by objectName) that
// a row names every key of its rows, in their order. A row whose command `window`
// does not have is passed over.
void apply_key_table(QWidget& window);

// Where a row's command sits in `window`'s menus, as the user finds it
// ("Editor > Otvori"); empty for a row without a command or one no menu holds.
[[nodiscard]] QString menu_path(const QWidget& window, const key_row& row);

}  // namespace vantrel
