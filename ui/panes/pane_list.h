#pragma once
// The list of a tool pane (the marks, the strings): a table over a model, whole
// rows selected, one line a row whatever the number of rows. While it has the
// focus it takes the keys meant for it before the window's shortcuts do: Enter
// goes to the current row's place, the copy key copies, Delete removes; a click
// on a row goes there, and its context menu is the owner's.

#include <QTableView>
#include <functional>
#include <vector>

class QMenu;

namespace vantrel {

class Tpane_list : public QTableView {
    Q_OBJECT
public:
    // What the keys, the clicks and the context menu do; an empty one, nothing.
    // Each runs through guarded().
    struct actions {
        std::function<void(int row)> go;  // a click or Enter on `row`
        std::function<void()> copy;       // the copy key
        std::function<void()> remove;     // Delete
        // Fills the context menu, shown at the pointer once filled.
        std::function<void(QMenu& menu)> menu;
    };

    Tpane_list(const QString& object_name, QWidget* parent);

    void set_actions(actions what) { actions_ = std::move(what); }
    // The rows selected, ascending; none when nothing is.
    [[nodiscard]] std::vector<int> selected_rows() const;
    // The row `row` current and alone selected, scrolled to.
    void show_row(int row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    actions actions_;
};

}  // namespace vantrel
