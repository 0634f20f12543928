#include "ui/window/first_run_hint.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include "ui/base/language.h"

namespace vantrel {

Tfirst_run_hint::Tfirst_run_hint(QWidget* client, const QRect& area, QWidget* viewer, const QAction* open)
    : QLabel(client), viewer_(viewer)
{
    setObjectName(QStringLiteral("uputstvo"));
    // The key as the menu shows it, so that the two always agree.
    keep_translated(this, [this, open] {
        setText(QCoreApplication::translate("vantrel::first_run_hint", "Otvori fajl (%1) ili ga prevuci ovde")
                    .arg(open->shortcut().toString(QKeySequence::NativeText)));
    });
    setAlignment(Qt::AlignCenter);
    setGeometry(area);
    lower();
    setVisible(!viewer->isVisibleTo(client));
    viewer->installEventFilter(this);
}

bool Tfirst_run_hint::eventFilter(QObject* watched, QEvent* event)
{
    // Sent on every show or hide of the viewer by the program, also while the
    // window itself is not on screen.
    if (watched == viewer_ && event->type() == QEvent::ShowToParent)
        hide();
    else if (watched == viewer_ && event->type() == QEvent::HideToParent)
        show();
    return QLabel::eventFilter(watched, event);
}

}  // namespace vantrel
