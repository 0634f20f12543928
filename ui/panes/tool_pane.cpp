#include "ui/panes/tool_pane.h"

#include <QAction>
#include <QKeyEvent>
#include <QList>
#include <QTimer>

namespace vantrel {
namespace {

// The controls of `pane` that take the focus from the keyboard, in its focus
// chain's order.
QList<QWidget*> keyboard_controls(const QDockWidget& pane)
{
    QList<QWidget*> controls;
    if (pane.widget() == nullptr)
        return controls;
    // The whole chain round: the window's chain may run out of the pane and back.
    for (QWidget* w = pane.widget()->nextInFocusChain(); w != nullptr && w != pane.widget();
         w = w->nextInFocusChain()) {
        if (pane.widget()->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisible() &&
            w->isEnabled())
            controls << w;
    }
    return controls;
}

}  // namespace

Ttool_pane::Ttool_pane(const QString& title, const QString& object_name, QWidget* window) : QDockWidget(title, window)
{
    setObjectName(object_name);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The panes stand beside and below the window's own area, never above it:
    // the menu and the table keep their places.
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    // The title bar's buttons, from the keyboard: keys that work wherever the
    // focus is in the pane.
    auto* float_key = new QAction(this);
    float_key->setObjectName(QStringLiteral("taster_odvoji"));
    float_key->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    float_key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(float_key, &QAction::triggered, this, [this] {
        setFloating(!isFloating());
        // Once the pane stands in its new place.
        QTimer::singleShot(0, this, [this] { focus_first(); });
    });
    auto* close_key = new QAction(this);
    close_key->setObjectName(QStringLiteral("taster_zatvori"));
    close_key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    close_key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(close_key, &QAction::triggered, this, [this] {
        close();
        emit escaped();
    });
    addActions({float_key, close_key});
    hide();
}

bool Ttool_pane::focus_first()
{
    const QList<QWidget*> controls = keyboard_controls(*this);
    if (controls.isEmpty())
        return false;
    // Its own window when floating, the main window when docked.
    if (!window()->isActiveWindow())
        window()->activateWindow();
    controls.front()->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void Ttool_pane::keyPressEvent(QKeyEvent* event)
{
    // Reached when the pane's content leaves Escape alone: the pane closes and
    // the focus goes back to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        emit escaped();
        return;
    }
    QDockWidget::keyPressEvent(event);
}

bool Ttool_pane::focusNextPrevChild(bool next)
{
    const QList<QWidget*> controls = keyboard_controls(*this);
    if (controls.isEmpty())
        return QDockWidget::focusNextPrevChild(next);
    const qsizetype at = controls.indexOf(focusWidget());
    const qsizetype count = controls.size();
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : count - 1)) % count;
    controls.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace vantrel
