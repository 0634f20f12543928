#pragma once
// The base of what assistive technology (a screen reader, through Qt's
// accessibility API) is told of a part of a widget that has no QObject of its
// own: a panel of the status bar, a cell of the table, a row of the page list.

#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace vantrel {

// A leaf under its widget's interface that asks the widget afresh on every
// question, so that it never tells a stale text. A part says its name, role,
// state and place in the widget (part_rect).
template <class Widget>
class Tpart_accessible : public QAccessibleInterface {
public:
    explicit Tpart_accessible(Widget* widget) : widget_(widget) {}

    [[nodiscard]] Widget* widget() const { return widget_; }

    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    // On the screen; empty while the part is not shown.
    QRect rect() const override
    {
        if (!widget_)
            return {};
        const QRect local = part_rect();
        return local.isEmpty() ? QRect() : QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }

protected:
    // The part's place in its widget; empty while it is not shown.
    [[nodiscard]] virtual QRect part_rect() const = 0;

    // The state of a part the user selects, one at a time, as the widget's
    // cursor (a table's cell, a list's row): focused while selected and the widget
    // has the focus, invisible while the widget or the part is not shown.
    [[nodiscard]] QAccessible::State selectable_state(bool selected) const
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = selected;
        state.focused = selected && widget_->hasFocus();
        state.invisible = !widget_->isVisible() || part_rect().isEmpty();
        return state;
    }

private:
    QPointer<Widget> widget_;
};

}  // namespace vantrel
