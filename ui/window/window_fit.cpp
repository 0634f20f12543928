#include "ui/window/window_fit.h"

#include <QDockWidget>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace vantrel {

Twindow_fit::Twindow_fit(QMainWindow& window, QWidget& client, QWidget& status_bar)
    : QObject(&window), window_(window), client_(client), status_bar_(status_bar), fixed_(client.size())
{
    client_.installEventFilter(this);
}

void Twindow_fit::follow(QDockWidget* dock)
{
    // After the dock has settled in its new place: the main window lays it out
    // once the event that moved it is over.
    const auto refit = [this] { QTimer::singleShot(0, this, [this] { fit(); }); };
    connect(dock, &QDockWidget::visibilityChanged, this, refit);
    connect(dock, &QDockWidget::topLevelChanged, this, refit);
    connect(dock, &QDockWidget::dockLocationChanged, this, refit);
}

bool Twindow_fit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &client_ && event->type() == QEvent::Resize)
        status_bar_.move(0, client_.height() - status_bar_.height());
    return QObject::eventFilter(watched, event);
}

bool Twindow_fit::panes_docked() const
{
    const QList<QDockWidget*> docks = window_.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    return std::any_of(docks.begin(), docks.end(),
                       [](const QDockWidget* dock) { return !dock->isHidden() && !dock->isFloating(); });
}

void Twindow_fit::fit()
{
    const bool docked = panes_docked();
    if (!docked) {
        // The window's one size again: its own area's, as at the start.
        resizable_ = false;
        client_.setFixedSize(fixed_);
        window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    const QScreen* screen = window_.screen();
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    const QSize frame = window_.frameGeometry().size() - window_.size();
    if (!resizable_) {
        // From the one size to a size of the user's: the area keeps its size, its
        // height may grow with the panes'.
        resizable_ = true;
        client_.setMinimumSize(fixed_);
        client_.setMaximumSize(fixed_.width(), QWIDGETSIZE_MAX);
        window_.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // As large as the panes would have it, and as the user made it, but no larger
    // than the screen holds, unless the area and the panes' least sizes do not
    // fit on it.
    window_.setMinimumSize(window_.minimumSizeHint());
    const QSize wanted =
        window_.sizeHint().expandedTo(window_.size()).boundedTo(room.size() - frame).expandedTo(window_.minimumSize());
    if (wanted != window_.size())
        window_.resize(wanted);
    // Moved, where it reaches past the screen's edge, back inside.
    const QRect outer = window_.frameGeometry();
    const int x = std::clamp(outer.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int y = std::clamp(outer.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    if (x != outer.x() || y != outer.y())
        window_.move(x, y);
}

}  // namespace vantrel
