#pragma once
// How the window fits the screen. With no tool pane docked it has one fixed size,
// that of its own area (the table, the page controls, "Ekran" and the status
// bar), and cannot be resized. With a pane docked beside or below that area the
// user may resize it: the area keeps its size and place, the room goes to the
// panes (a taller window gives the map more bins), the status bar stays at the
// bottom of the area, and the window is kept within the screen's available room,
// moved and sized so that every control stays on the screen.

#include <QObject>
#include <QSize>

class QDockWidget;
class QMainWindow;
class QWidget;

namespace vantrel {

class Twindow_fit : public QObject {
    Q_OBJECT
public:
    // `client`, the window's own area, has its fixed size now; `status_bar` is at
    // its bottom.
    Twindow_fit(QMainWindow& window, QWidget& client, QWidget& status_bar);

    // The window's fit follows `dock` being shown, hidden, floated or docked.
    void follow(QDockWidget* dock);

protected:
    // The status bar follows the bottom of the area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fixed or resizable, as the docked panes ask, and within the screen.
    void fit();
    [[nodiscard]] bool panes_docked() const;

    QMainWindow& window_;
    QWidget& client_;
    QWidget& status_bar_;
    QSize fixed_;  // the area's own size
    bool resizable_ = false;
};

}  // namespace vantrel
