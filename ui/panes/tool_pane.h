#pragma once
// A tool pane of the viewer's window: a dock widget beside the window's own
// area (which keeps its size and layout), that the user may float as a window of
// its own and close. Its menu item is its toggleViewAction(), which follows it.
// All of it works from the keyboard: Tab and Shift+Tab go round its controls,
// Escape and Ctrl+F4 close it and give the focus back to the window (escaped()),
// Ctrl+Shift+D floats it or docks it again.

#include <QDockWidget>
#include <QString>

namespace vantrel {

class Ttool_pane : public QDockWidget {
    Q_OBJECT
public:
    // A pane titled `title`, named `object_name`, hidden; its content is set with
    // setWidget.
    Ttool_pane(const QString& title, const QString& object_name, QWidget* window);

    // Gives the focus to the first control of the pane that takes it from the
    // keyboard; false when it has none.
    bool focus_first();

signals:
    // Closed by Escape or Ctrl+F4: the focus goes back to the window.
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab go round the pane's own controls.
    bool focusNextPrevChild(bool next) override;
};

}  // namespace vantrel
