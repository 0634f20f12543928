#pragma once
// The content of the "Nadjeno" pane: the list of every match "Nadji sve" found
// (results_model.h) and a line that says how far it came ("Trazim... nadjeno:
// 120", "Nadjeno: 3", or that it stopped at the most the list takes). A click or
// Enter on a row asks to go there; Ctrl+C in the list and its context menu's
// "Kopiraj" ask for a copy.

#include <QTableView>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QMenu;

namespace vantrel {

class Tresults_model;

// The list itself: it takes Ctrl+C and Ctrl+A from the window's commands while
// it has the focus.
class Tresults_view : public QTableView {
    Q_OBJECT
public:
    explicit Tresults_view(QWidget* parent = nullptr);

    // The context menu: "Kopiraj".
    [[nodiscard]] std::unique_ptr<QMenu> context_menu();

signals:
    void copy_asked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class Tresults_pane : public QWidget {
    Q_OBJECT
public:
    // A pane showing `model`'s rows.
    Tresults_pane(Tresults_model* model, QWidget* parent = nullptr);

    [[nodiscard]] Tresults_view* list() const { return list_; }
    // The rows selected in the list, ascending; empty when none is.
    [[nodiscard]] std::vector<int> selected_rows() const;
    // The line under the list.
    void set_status(const QString& text);
    [[nodiscard]] QString status() const;

signals:
    // The user chose row `row` (a click, Enter).
    void row_chosen(int row);

private:
    Tresults_view* list_;
    QLabel* status_;
};

}  // namespace vantrel
