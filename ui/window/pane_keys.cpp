#include "ui/window/pane_keys.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "ui/panes/tool_pane.h"

namespace vantrel {

Tpane_keys::Tpane_keys(QMainWindow& window, QWidget& table) : QObject(&window), window_(window), table_(table)
{
    // Their keys come from the key table; they work in a floating pane's window too.
    for (const auto& [name, by] : {std::pair{"taster_panel_napred", 1}, std::pair{"taster_panel_nazad", -1}}) {
        auto* key = new QShortcut(&window);
        key->setObjectName(QString::fromLatin1(name));
        key->setContext(Qt::ApplicationShortcut);
        connect(key, &QShortcut::activated, this, [this, by = by] { step(by); });
    }
}

void Tpane_keys::add(Ttool_pane* pane)
{
    panes_.push_back(pane);
    connect(pane, &Ttool_pane::escaped, this, &Tpane_keys::focus_table);
    // Opened by its key or menu item: the focus goes into it once it is shown.
    connect(pane->toggleViewAction(), &QAction::triggered, this, [pane](bool shown) {
        if (shown)
            QTimer::singleShot(0, pane, [pane] { pane->focus_first(); });
    });
}

void Tpane_keys::step(int by)
{
    // The stops: the table, then each open pane that takes the focus.
    std::vector<Ttool_pane*> open;
    std::copy_if(panes_.begin(), panes_.end(), std::back_inserter(open),
                 [](const Ttool_pane* pane) { return pane->isVisible(); });
    const QWidget* focus = QApplication::focusWidget();
    const auto here = std::find_if(open.begin(), open.end(),
                                   [focus](const Ttool_pane* pane) { return pane->isAncestorOf(focus); });
    const auto stops = static_cast<int>(open.size()) + 1;  // the table is stop 0
    int at = here == open.end() ? 0 : static_cast<int>(here - open.begin()) + 1;
    for (int tried = 1; tried < stops; ++tried) {
        at = (at + by + stops) % stops;
        if (at == 0)
            break;
        if (open[static_cast<std::size_t>(at - 1)]->focus_first())
            return;
    }
    focus_table();
}

void Tpane_keys::focus_table()
{
    if (!window_.isActiveWindow())
        window_.activateWindow();
    if (table_.isVisible())
        table_.setFocus(Qt::ShortcutFocusReason);
}

}  // namespace vantrel
