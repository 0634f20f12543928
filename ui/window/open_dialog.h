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

class Topen_dialog {
public:
    // The dialog will belong to `parent` (the window).
    explicit Topen_dialog(QWidget* parent);
    ~Topen_dialog();
    Topen_dialog(const Topen_dialog&) = delete;
    Topen_dialog& operator=(const Topen_dialog&) = delete;

    // The dialog, made on first use, ready for a run: its name field empty, its
    // folder the one the user was in last.
    [[nodiscard]] QFileDialog* dialog();

    // Runs the dialog; true with the chosen file's name when the user confirmed one.
    bool run(QString& file_name);

private:
    [[nodiscard]] QLineEdit* name_field() const;
    void put_name_completer_away();

    QWidget* parent_;
    std::unique_ptr<Tname_icon_provider> icons_;
    QFileDialog* dialog_ = nullptr;
};

// Asks the user for a file through `dialog`; true with its name when confirmed.
// The standard one runs it.
[[nodiscard]] Tseam<bool(Topen_dialog& dialog, QString& file_name)>& open_dialog();

}  // namespace vantrel
