/*
 * Gives Qt's accessibility layer interfaces for the window's own widgets, through a factory that
 * Qt asks with a class name and an object. The factory matches that name against each widget
 * class's meta-object name and builds the matching interface, or returns null for any other class.
 * The status bar's interface is built here. Each of its panels is a separate interface, registered
 * with QAccessible when the bar's interface is made and deleted by id when it goes. Each panel
 * answers for its text, tooltip and rectangle by asking the bar for the panel at its index.
 */
#include "ui/window/accessible.h"

#include <QAccessibleWidget>
#include <array>

#include "ui/base/part_accessible.h"
#include "ui/grid/grid_accessible.h"
#include "ui/panes/map_accessible.h"
#include "ui/panes/map_strip.h"
#include "ui/page_selector/page_accessible.h"
#include "ui/page_selector/page_combo.h"
#include "ui/window/status_bar.h"
#include "ui/grid/string_grid.h"

namespace vantrel {
namespace {

// One panel of the status bar; its name is its text as shown, its description its
// tooltip.
class Tstatus_panel_accessible : public Tpart_accessible<Tstatus_bar> {
public:
    Tstatus_panel_accessible(Tstatus_bar* bar, int index) : Tpart_accessible(bar), index_(index) {}

    QString text(QAccessible::Text t) const override
    {
        // With no widget every text is empty, and state() marks the interface invalid.
        if (!widget())
            return {};
        if (t == QAccessible::Name)
            return widget()->panel_text(index_);
        if (t == QAccessible::Description)
            return widget()->panel_tooltip(index_);
        // Other kinds of text, such as Value or Help, are left empty.
        return {};
    }

    QAccessible::Role role() const override { return QAccessible::StaticText; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !widget();
        state.readOnly = true;
        // Only the bar's visibility counts; a panel has none of its own here.
        state.invisible = !widget() || !widget()->isVisible();
        return state;
    }

    [[nodiscard]] int index() const { return index_; }

private:
    // The rectangle is in the bar's own coordinates, the ones childAt() compares against.
    QRect part_rect() const override { return widget()->panel_rect(index_); }

    int index_;
};

class Tstatus_bar_accessible : public QAccessibleWidget {
public:
    // The ids are stored in panel order, so panel_ids_[i] is always the interface of panel i.
    explicit Tstatus_bar_accessible(Tstatus_bar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
        for (int i = 0; i < Tstatus_bar::panel_count; ++i)
            panel_ids_[static_cast<std::size_t>(i)] =
                QAccessible::registerAccessibleInterface(new Tstatus_panel_accessible(bar, i));
    }
    // Every panel registered in the constructor is deleted by its id, so none outlives the bar's
    // interface.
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
        // Only a panel of this very bar counts. A panel of another bar, or an interface of another
        // type, gives -1.
        const auto* panel = dynamic_cast<const Tstatus_panel_accessible*>(child);
        return panel != nullptr && panel->widget() == bar() ? panel->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, so they are mapped into the bar's coordinates first. The
        // first panel whose rectangle holds the point wins; a point outside every panel gives
        // null.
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
    // Each static_cast relies on `object` being of the named class or of a class derived from it.
    if (class_name == QLatin1String(TstringGrid::staticMetaObject.className()))
        return make_grid_accessible(static_cast<TstringGrid*>(object));
    if (class_name == QLatin1String(Tpage_combo::staticMetaObject.className()))
        return make_page_combo_accessible(static_cast<Tpage_combo*>(object));
    if (class_name == QLatin1String(Tpage_popup::staticMetaObject.className()))
        return make_page_popup_accessible(static_cast<Tpage_popup*>(object));
    if (class_name == QLatin1String(Tmap_strip::staticMetaObject.className()))
        return make_map_strip_accessible(static_cast<Tmap_strip*>(object));
    if (class_name == QLatin1String(Tstatus_bar::staticMetaObject.className()))
        return new Tstatus_bar_accessible(static_cast<Tstatus_bar*>(object));
    return nullptr;
}

}  // namespace

void install_accessible_factory()
{
    // From here on, Qt calls vantrel_accessible for each object it needs an interface for.
    QAccessible::installFactory(vantrel_accessible);
}

}  // namespace vantrel
