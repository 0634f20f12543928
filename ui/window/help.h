#pragma once
// "Pomoc": "Tasteri", every key and mouse action of the window (key_table.h) in a
// window of its own, and "O programu", what the program is, its license and its
// address.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/base/seam.h"

class QTableWidget;

namespace vantrel {

// The list of keys: a row for each row of key_table(), its columns the keys
// ("Taster"), what they do ("Radnja") and the menu command they run ("Meni").
// Not modal: the user reads it while trying the keys; Escape closes it.
class Tkeys_window : public QDialog {
    Q_OBJECT
public:
    // `main` is the window whose menus the list names, and the list's parent.
    explicit Tkeys_window(QWidget* main);

    [[nodiscard]] QTableWidget* list() const { return list_; }

private:
    // The list's rows and columns, in the window's language, sized to show whole.
    void fill(const QWidget& main);

    QTableWidget* list_;
};

// The about box's text: the program's name and version, what it does, the
// project's address and the license's whole text (LICENSE, built in).
[[nodiscard]] QString about_text();

// Shows `text` in a modal box titled "O programu", over `parent`.
[[nodiscard]] Tseam<void(QWidget* parent, const QString& text)>& about_box();

// The "Pomoc" menu's commands for `window`.
class Thelp : public QObject {
    Q_OBJECT
public:
    explicit Thelp(QWidget* window);

    // "Tasteri": the list of keys, made at its first use and kept; brought to
    // the front when it is already open.
    void show_keys();
    // "O programu".
    void show_about();

    // The list of keys, once "Tasteri" made it.
    [[nodiscard]] Tkeys_window* keys_window() const { return keys_; }

private:
    QWidget* window_;
    QPointer<Tkeys_window> keys_;
};

}  // namespace vantrel
