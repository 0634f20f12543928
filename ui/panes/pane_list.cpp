/*
 * A QTableView for tool panes that routes its keys, clicks and context menu to an actions struct
 * set by the owner; each action runs through guarded. event claims the copy, Delete and Enter keys
 * at the ShortcutOverride stage, so they reach keyPressEvent instead of triggering the window's
 * shortcuts, and keyPressEvent runs the matching action. Rows have a fixed height, and whole rows
 * are selected, several at a time.
 */
#include "ui/panes/pane_list.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"

namespace vantrel {
namespace {

// Room above and below a row's text.
constexpr int row_margin = 4;

bool is_enter(const QKeyEvent& key)
{
    // The keypad's Enter carries KeypadModifier, so that bit is masked out and both Enter keys
    // count; Ctrl+Enter and Shift+Enter do not.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool is_delete(const QKeyEvent& key)
{
    // Only a bare Delete counts; with any modifier the key is left to others.
    return key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier;
}

}  // namespace

Tpane_list::Tpane_list(const QString& object_name, QWidget* parent) : QTableView(parent)
{
    setObjectName(object_name);
    setFont(viewer_font());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setFocusPolicy(Qt::StrongFocus);
    // Rows of one fixed height, so that a list of a million rows costs no
    // measuring of each.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is the font's line plus row_margin: a 16-pixel line gives 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + row_margin);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // A click on an empty area gives an invalid index and does nothing.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (actions_.go && index.isValid())
            guarded([this, row = index.row()] { actions_.go(row); });
    });
}

std::vector<int> Tpane_list::selected_rows() const
{
    std::vector<int> rows;
    // Before a model is set there is no selection model, so the list is empty.
    if (selectionModel() == nullptr)
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // selectedRows follows the order in which rows were selected; sorting lets callers work from
    // the last row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Tpane_list::show_row(int row)
{
    if (model() == nullptr || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    // ClearAndSelect with Rows leaves that whole row as the only selection and makes it current.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool Tpane_list::event(QEvent* event)
{
    // The list's own keys go to the list, not to the window's shortcuts: with the
    // list focused, the copy key copies its rows, not the table's bytes.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Copy and Delete are claimed only when the owner set those actions; otherwise the
        // window's shortcut keeps the key. Enter is always claimed.
        if ((key->matches(QKeySequence::Copy) && actions_.copy) || (is_delete(*key) && actions_.remove) ||
            is_enter(*key)) {
            // Accepting the override makes Qt deliver the key as a key press instead of activating
            // a shortcut.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void Tpane_list::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && actions_.copy) {
        guarded(actions_.copy);
        event->accept();
        return;
    }
    if (is_delete(*event) && actions_.remove) {
        guarded(actions_.remove);
        event->accept();
        return;
    }
    if (is_enter(*event)) {
        // Enter is accepted even with no current row or go action, so it goes no further.
        if (actions_.go && currentIndex().isValid())
            guarded([this, row = currentIndex().row()] { actions_.go(row); });
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Tpane_list::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a menu function no menu opens, and a menu left empty by it is not shown.
    if (!actions_.menu)
        return;
    QMenu menu(this);
    actions_.menu(menu);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

}  // namespace vantrel
