#include "ui/panes/tool_pane.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace vantrel {
namespace {

// Qt's names of the title bar's buttons, as Qt gives them (its translation of them
// holds them; not the program's words).
struct title_button {
    const char* object_name;
    const char* name;
    const char* description;
};
constexpr title_button title_buttons[] = {
    {"qt_dockwidget_floatbutton", "Float", "Undocks and re-attaches the dock widget"},
    {"qt_dockwidget_closebutton", "Close", "Closes the dock widget"},
};

}  // namespace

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

void Ttool_pane::changeEvent(QEvent* event)
{
    QDockWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    for (const title_button& button : title_buttons) {
        if (auto* shown = findChild<QAbstractButton*>(QLatin1String(button.object_name), Qt::FindDirectChildrenOnly)) {
            shown->setAccessibleName(QDockWidget::tr(button.name));
            shown->setAccessibleDescription(QDockWidget::tr(button.description));
        }
    }
}

}  // namespace vantrel
