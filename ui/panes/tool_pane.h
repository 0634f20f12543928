#pragma once
// A tool pane of the viewer's window: a dock widget beside the window's own
// area (which keeps its size and layout), that the user may float as a window of
// its own and close. Its menu item is its toggleViewAction(), which follows it.

#include <QDockWidget>
#include <QString>

namespace vantrel {

class Ttool_pane : public QDockWidget {
    Q_OBJECT
public:
    // A pane titled `title`, named `object_name`, hidden; its content is set with
    // setWidget.
    Ttool_pane(const QString& title, const QString& object_name, QWidget* window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Qt names its float and close buttons when it makes them: a change of
    // language names them again.
    void changeEvent(QEvent* event) override;
};

}  // namespace vantrel
