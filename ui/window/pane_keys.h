#pragma once
// The keyboard's way round the window and its tool panes: F6 goes from the table
// to each open pane in turn and back to the table, Shift+F6 the other way; a pane
// opened by its key or menu item takes the focus; a pane closed from the keyboard
// gives it back to the table. The table keeps Tab for itself (it moves one byte).

#include <QObject>
#include <vector>

class QMainWindow;
class QWidget;

namespace vantrel {

class Ttool_pane;

class Tpane_keys : public QObject {
    Q_OBJECT
public:
    // F6 and Shift+F6 in `window`, whose table is `table`.
    Tpane_keys(QMainWindow& window, QWidget& table);

    // `pane` joins the round, after those added before it.
    void add(Ttool_pane* pane);

private:
    // The focus to the next (`by` 1) or previous (-1) stop of the round.
    void step(int by);
    void focus_table();

    QMainWindow& window_;
    QWidget& table_;
    std::vector<Ttool_pane*> panes_;
};

}  // namespace vantrel
