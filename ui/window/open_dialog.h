#pragma once
// "Otvori": the open dialog, made at its first run and kept, so that it opens
// where the user left it. Qt's file dialog as a byte viewer wants it: every file
// shown, in the detail view with each file's size, columns wide enough for their
// texts, icons and types from names alone (name_icon_provider.h), and nothing of
// it kept on disk.

#include <QString>
#include <memory>

#include "ui/base/seam.h"

class QFileDialog;
class QLineEdit;
class QWidget;

namespace vantrel {

class Tname_icon_provider;

// Qt's file dialog would keep the folders browsed and its view in the user's
// configuration, and the program keeps no settings: Qt's settings are sent where
// no file can be, for the whole program. Called once at start-up, before any
// dialog is made.
void keep_no_settings();

// What the dialog is run for: to open a file ("Otvori", its button "Otvori"), to
// pick the file to compare the open one with ("Uporedi sa", its button
// "Uporedi"), or to name the file the selection is saved as ("Sacuvaj izbor
// kao", its button "Sacuvaj": a save dialog, which takes a name not there yet,
// and leaves the question whether to replace a file there to the program).
enum class pick_purpose {
    open,
    compare,
    save,
};

class Topen_dialog {
public:
    // The dialog will belong to `parent` (the window).
    explicit Topen_dialog(QWidget* parent);
    ~Topen_dialog();
    Topen_dialog(const Topen_dialog&) = delete;
    Topen_dialog& operator=(const Topen_dialog&) = delete;

    // The dialog, made on first use, ready for a run for the purpose set last: its
    // name field empty, its folder the one the user was in last.
    [[nodiscard]] QFileDialog* dialog();
    // What the next runs are for (at first: open).
    void set_purpose(pick_purpose purpose) { purpose_ = purpose; }

    // Runs the dialog; true with the chosen file's name when the user confirmed one.
    bool run(QString& file_name);

private:
    [[nodiscard]] QLineEdit* name_field() const;
    void put_name_completer_away();

    QWidget* parent_;
    std::unique_ptr<Tname_icon_provider> icons_;
    QFileDialog* dialog_ = nullptr;
    pick_purpose purpose_ = pick_purpose::open;
};

// Asks the user for a file through `dialog`; true with its name when confirmed.
// The standard one runs it.
[[nodiscard]] Tseam<bool(Topen_dialog& dialog, QString& file_name)>& open_dialog();

}  // namespace vantrel
