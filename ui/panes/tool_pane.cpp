#include "ui/panes/tool_pane.h"

#include <QKeyEvent>

namespace vantrel {

Ttool_pane::Ttool_pane(const QString& title, const QString& object_name, QWidget* window) : QDockWidget(title, window)
{
    setObjectName(object_name);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The panes stand beside and below the window's own area, never above it:
    // the menu and the table keep their places.
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    hide();
}

void Ttool_pane::keyPressEvent(QKeyEvent* event)
{
    // Reached when the pane's content leaves Escape alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDockWidget::keyPressEvent(event);
}

}  // namespace vantrel
