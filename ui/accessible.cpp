/*
 * Supplies Qt's accessibility layer with interfaces for the program's own widgets, through a
 * factory that QAccessible asks by class name. The grid, page combo and page popup get interfaces
 * built by functions from the included headers. The status bar gets a widget interface, defined
 * here, whose children are one static-text interface per panel. The bar's interface registers its
 * panel interfaces when it is built and deletes them when it is destroyed, so it reaches its
 * children through the stored ids. Each panel holds its bar through a QPointer, so it reports
 * itself invalid once the bar is gone.
 */
#include "ui/accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>

#include "ui/grid_accessible.h"
#include "ui/page_accessible.h"
#include "ui/page_combo.h"
#include "ui/status_bar.h"
#include "ui/string_grid.h"

namespace vantrel {
namespace {

// One panel of the status bar; its name is its text as shown.
class Tstatus_panel_accessible : public QAccessibleInterface {
public:
    Tstatus_panel_accessible(Tstatus_bar* bar, int index) : bar_(bar), index_(index) {}

    bool isValid() const override { return !bar_.isNull(); }
    // A panel has no QObject of its own; it is identified by its bar and index, which indexOfChild
    // compares.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        // Only the Name text is given; every other kind, and any kind once the bar is gone, yields
        // an empty string.
        return t == QAccessible::Name && bar_ ? bar_->panel_text(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!bar_)
            return {};
        const QRect r = bar_->panel_rect(index_);
        // panel_rect is in the bar's coordinates, but accessibility wants screen ones: a panel at
        // (10,2) on a bar whose origin is at (100,500) on screen reports (110,502).
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !bar_;
        state.readOnly = true;
        state.invisible = !bar_ || !bar_->isVisible();
        return state;
    }

    [[nodiscard]] const Tstatus_bar* bar() const { return bar_; }
    [[nodiscard]] int index() const { return index_; }

private:
    QPointer<Tstatus_bar> bar_;
    int index_;
};

class Tstatus_bar_accessible : public QAccessibleWidget {
public:
    explicit Tstatus_bar_accessible(Tstatus_bar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
        // QAccessible owns each registered interface, and the destructor releases each one by its
        // id.
        for (int i = 0; i < Tstatus_bar::panel_count; ++i)
            panel_ids_[static_cast<std::size_t>(i)] =
                QAccessible::registerAccessibleInterface(new Tstatus_panel_accessible(bar, i));
    }
    ~Tstatus_bar_accessible() override
    {
        for (const QAccessible::Id id : panel_ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] Tstatus_bar* bar() const { return static_cast<Tstatus_bar*>(widget()); }

    int childCount() const override { return Tstatus_bar::panel_count; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Tstatus_bar::panel_count)
            return nullptr;
        return QAccessible::accessibleInterface(panel_ids_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* panel = dynamic_cast<const Tstatus_panel_accessible*>(child);
        // Checking the bar keeps a panel of another status bar from being claimed as a child here.
        return panel != nullptr && panel->bar() == bar() ? panel->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, so the point is mapped into the bar's coordinates to match
        // panel_rect; the first panel that contains it wins.
        const QPoint pos = bar()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Tstatus_bar::panel_count; ++i) {
            if (bar()->panel_rect(i).contains(pos))
                return child(i);
        }
        return nullptr;
    }

private:
    std::array<QAccessible::Id, Tstatus_bar::panel_count> panel_ids_{};
};

// Our widgets by class name; the name is that of the class being looked at,
// which may be a base of `object`'s own.
QAccessibleInterface* vantrel_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(TstringGrid::staticMetaObject.className()))
        return make_grid_accessible(static_cast<TstringGrid*>(object));
    if (class_name == QLatin1String(Tpage_combo::staticMetaObject.className()))
        return make_page_combo_accessible(static_cast<Tpage_combo*>(object));
    if (class_name == QLatin1String(Tpage_popup::staticMetaObject.className()))
        return make_page_popup_accessible(static_cast<Tpage_popup*>(object));
    if (class_name == QLatin1String(Tstatus_bar::staticMetaObject.className()))
        return new Tstatus_bar_accessible(static_cast<Tstatus_bar*>(object));
    // With nullptr, Qt tries the next base class name and then its own interfaces.
    return nullptr;
}

}  // namespace

void install_accessible_factory()
{
    // Qt ignores a factory that is already installed, so repeated calls add nothing.
    QAccessible::installFactory(vantrel_accessible);
}

}  // namespace vantrel
