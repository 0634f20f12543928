/*
 * Gives assistive technology a view of the page selector that lists only what is on screen. The
 * combo interface reports one child, the popup, once it exists. The popup interface reports its
 * shown rows followed by its scroll bar while that shows. Each row item is made on demand, keyed
 * by absolute row and registered with QAccessible, and its id is kept in the popup interface's map
 * so the same object answers for that row while it stays listed. Once the map reaches kept_rows
 * entries, items for rows no longer shown are deleted before a new one is added.
 */
#include "ui/page_selector/page_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <cstdint>
#include <map>

#include "ui/base/part_accessible.h"
#include "ui/page_selector/page_combo.h"

namespace vantrel {
namespace {

// The word in every name; a row reads "Slog 12".
const QString page_word = QStringLiteral("Slog");

// Rows made and kept before those no longer shown are let go: a few screens'
// worth, so that scrolling through millions of pages keeps no more.
constexpr std::size_t kept_rows = 4 * Tpage_combo::visible_items;

// One item of the list, by its row: "Slog 12" is row 11 wherever the list is
// scrolled, so a client that keeps it never hears a name that changed under it.
class Tpage_row_accessible : public Tpart_accessible<Tpage_popup> {
public:
    Tpage_row_accessible(Tpage_popup* popup, int row) : Tpart_accessible(popup), row_(row) {}

    // A row is invalid once widget() is null or the page count no longer reaches it.
    bool isValid() const override { return widget() && row_ < page_count(); }

    QString text(QAccessible::Text t) const override
    {
        // Only a name is given; every other text is empty.
        if (t != QAccessible::Name)
            return {};
        return page_word + u' ' + QString::number(std::int64_t{row_} + 1);
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        // Selected exactly when the popup highlights this row.
        return selectable_state(isValid() && widget()->highlighted_row() == row_);
    }

    [[nodiscard]] int row() const { return row_; }

private:
    // Empty while the row is scrolled out of view, because row_rect returns nothing for it then.
    QRect part_rect() const override { return widget()->row_rect(row_); }

    [[nodiscard]] int page_count() const
    {
        // The popup's parent widget is the combo it was made with. With any other parent the count
        // is 0, and the row reads as invalid.
        const auto* combo = qobject_cast<const Tpage_combo*>(widget()->parentWidget());
        return combo != nullptr ? combo->page_count() : 0;
    }

    int row_;
};

class Tpage_popup_accessible : public QAccessibleWidget {
public:
    explicit Tpage_popup_accessible(Tpage_popup* popup) : QAccessibleWidget(popup, QAccessible::List) {}
    ~Tpage_popup_accessible() override
    {
        // Rows still registered are deleted along with the popup interface, so none outlive it.
        for (const auto& [row, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] Tpage_popup* popup() const { return static_cast<Tpage_popup*>(widget()); }

    // Its place in the tree is under the selector it drops from, though as a
    // window of its own Qt would put it under the application.
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(popup()->parentWidget());
    }

    QString text(QAccessible::Text t) const override
    {
        // The popup is named "Slog" alone; other texts come from QAccessibleWidget.
        return t == QAccessible::Name ? page_word : QAccessibleWidget::text(t);
    }

    // The rows shown, then the scroll bar while it shows.
    int childCount() const override { return popup()->shown_rows() + (scroll_bar_shown() ? 1 : 0); }

    QAccessibleInterface* child(int index) const override
    {
        const int rows = popup()->shown_rows();
        // Child i is absolute row first_row() + i, added in 64 bits; the index just after the rows
        // is the scroll bar.
        if (index >= 0 && index < rows)
            return row(static_cast<int>(std::int64_t{popup()->first_row()} + index));
        if (index == rows && scroll_bar_shown())
            return QAccessible::queryAccessibleInterface(popup()->scroll_bar());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        if (child->object() != nullptr)
            return child->object() == popup()->scroll_bar() && scroll_bar_shown() ? popup()->shown_rows() : -1;
        const auto* item = dynamic_cast<const Tpage_row_accessible*>(child);
        if (item == nullptr || item->widget() != popup())
            return -1;
        // Row 105 with first_row() at 100 is child 5. A row scrolled out of view gets -1.
        const std::int64_t index = std::int64_t{item->row()} - popup()->first_row();
        return index >= 0 && index < popup()->shown_rows() ? static_cast<int>(index) : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y arrive in global screen coordinates and are mapped into the popup's own.
        const QPoint pos = popup()->mapFromGlobal(QPoint(x, y));
        if (scroll_bar_shown() && popup()->scroll_bar()->geometry().contains(pos))
            return QAccessible::queryAccessibleInterface(popup()->scroll_bar());
        const int at = popup()->row_at(pos);
        return at >= 0 ? row(at) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const int highlighted = popup()->highlighted_row();
        // There is no focus child when nothing is highlighted or the highlighted row is scrolled
        // out.
        return highlighted >= 0 && !popup()->row_rect(highlighted).isEmpty() ? row(highlighted) : nullptr;
    }

private:
    // isVisibleTo(popup) follows the bar's own shown state, even while the popup itself is hidden.
    [[nodiscard]] bool scroll_bar_shown() const { return popup()->scroll_bar()->isVisibleTo(popup()); }

    QAccessibleInterface* row(int at) const
    {
        // A cached id counts only while Qt still has its interface. A stale entry is erased and a
        // fresh item is made.
        if (const auto found = rows_.find(at); found != rows_.end()) {
            if (QAccessibleInterface* made = QAccessible::accessibleInterface(found->second))
                return made;
            rows_.erase(found);
        }
        // Once kept_rows (40) entries exist, rows that are not shown are dropped first; shown
        // rows, at most ten, stay.
        if (rows_.size() >= kept_rows)
            let_go_of_hidden_rows();
        auto* item = new Tpage_row_accessible(popup(), at);
        // The registered id is kept rather than the pointer, so a later lookup can tell whether
        // the item still exists.
        rows_.emplace(at, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    void let_go_of_hidden_rows() const
    {
        for (auto it = rows_.begin(); it != rows_.end();) {
            // An empty rect marks a row outside the shown window.
            if (popup()->row_rect(it->first).isEmpty()) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = rows_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // mutable because the cache fills from the const query methods.
    mutable std::map<int, QAccessible::Id> rows_;
};

class Tpage_combo_accessible : public QAccessibleWidget {
public:
    explicit Tpage_combo_accessible(Tpage_combo* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    [[nodiscard]] Tpage_combo* combo() const { return static_cast<Tpage_combo*>(widget()); }

    // The name carries the page on show ("Slog 12"): the AT-SPI bridge tells a
    // client of a change of the selector's page as a change of its name, and a
    // client reads a combo box's value from there.
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // With nothing selected, the name is "Slog" alone.
            return combo()->currentIndex() < 0 ? page_word : page_word + u' ' + combo()->currentText();
        case QAccessible::Value: return combo()->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.hasPopup = true;
        // Expanded follows the popup's visibility, and collapsed is always its opposite.
        state.expanded = combo()->popup_visible();
        state.collapsed = !state.expanded;
        return state;
    }

    // The popup is the only child, present from the first showPopup onward, whether visible or
    // not.
    int childCount() const override { return combo()->popup() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->popup()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && combo()->popup() != nullptr && child->object() == combo()->popup() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The popup is a top-level window, so its geometry is already in the global coordinates
        // that x and y use.
        if (!combo()->popup_visible() || !combo()->popup()->geometry().contains(QPoint(x, y)))
            return nullptr;
        return child(0);
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override
    {
        // Both actions open the popup; other actions go to the base class.
        if (action == showMenuAction() || action == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

}  // namespace

QAccessibleInterface* make_page_combo_accessible(Tpage_combo* combo)
{
    return new Tpage_combo_accessible(combo);
}

QAccessibleInterface* make_page_popup_accessible(Tpage_popup* popup)
{
    return new Tpage_popup_accessible(popup);
}

}  // namespace vantrel
