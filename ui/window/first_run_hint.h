#pragma once
// The line the window shows before its first open, in the middle of the empty
// client area: how to open a file. It makes way for the viewer.

#include <QLabel>

class QAction;

namespace vantrel {

class Tfirst_run_hint : public QLabel {
    Q_OBJECT
public:
    // A child of `client` centred in `area` of it, naming the key of `open` (the
    // "Otvori" command). Shown exactly while `viewer`, a child of `client`, is
    // hidden: it goes when the viewer shows and would come back should the viewer
    // be hidden again.
    Tfirst_run_hint(QWidget* client, const QRect& area, QWidget* viewer, const QAction* open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* viewer_;
};

}  // namespace vantrel
