/*
 * Makes the file map strip's accessible interfaces: one List for the strip, and one ListItem for
 * each bin it is asked about. The List makes bin interfaces lazily in child(), registers them with
 * Qt and keeps their ids by bin number, then deletes those registrations when it is destroyed. A
 * bin interface holds only its bin number and asks the strip for its text, rectangle and selection
 * on each call.
 */
#include "ui/panes/map_accessible.h"

#include <QAccessibleWidget>
#include <map>

#include "ui/base/part_accessible.h"
#include "ui/panes/map_strip.h"

namespace vantrel {
namespace {

// One bin, by its number: it asks the strip afresh on every question, so that a
// bin refined since it was made reads its new text.
class Tmap_bin_accessible : public Tpart_accessible<Tmap_strip> {
public:
    Tmap_bin_accessible(Tmap_strip* strip, int bin) : Tpart_accessible(strip), bin_(bin) {}

    // Invalid once the strip is gone or its bins drop to this number or fewer: bin 900 is invalid
    // after a reset to 512 bins.
    bool isValid() const override { return widget() && bin_ < widget()->bins().count(); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? widget()->bin_text(bin_) : QString();
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state = selectable_state(isValid() && widget()->current_bin() == bin_);
        // readOnly only while the item is valid.
        state.readOnly = !state.invalid;
        return state;
    }

    [[nodiscard]] int bin() const { return bin_; }

private:
    QRect part_rect() const override { return widget()->bin_rect(bin_); }

    int bin_;
};

class Tmap_strip_accessible : public QAccessibleWidget {
public:
    explicit Tmap_strip_accessible(Tmap_strip* strip) : QAccessibleWidget(strip, QAccessible::List) {}
    // The bin interfaces it registered go with it.
    ~Tmap_strip_accessible() override { let_go(); }

    [[nodiscard]] Tmap_strip* strip() const { return static_cast<Tmap_strip*>(widget()); }

    int childCount() const override { return strip()->bins().count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // An id is reused while Qt still holds its interface; if Qt has dropped it, the stale
        // entry is erased and a new one is made.
        if (const auto found = bins_.find(index); found != bins_.end()) {
            if (QAccessibleInterface* made = QAccessible::accessibleInterface(found->second))
                return made;
            bins_.erase(found);
        }
        auto* item = new Tmap_bin_accessible(strip(), index);
        // Registering hands the item to Qt and gives an id; only the id is kept, and Qt is asked
        // for the interface by that id later.
        bins_.emplace(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const Tmap_bin_accessible*>(child);
        // Only an item of this very strip whose bin still exists has an index.
        return item != nullptr && item->widget() == strip() && item->bin() < childCount() ? item->bin() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt gives screen coordinates, which are mapped into the strip before the bin is looked
        // up.
        const QPoint pos = strip()->mapFromGlobal(QPoint(x, y));
        if (!strip()->rect().contains(pos))
            return nullptr;
        const int bin = strip()->bin_at(pos);
        return bin >= 0 ? child(bin) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const int current = strip()->current_bin();
        // The current bin is the focus child only while the strip itself has the focus.
        return current >= 0 && strip()->hasFocus() ? child(current) : nullptr;
    }

private:
    void let_go() const
    {
        for (const auto& [bin, id] : bins_)
            QAccessible::deleteAccessibleInterface(id);
        bins_.clear();
    }

    // The bins asked for, by number; at most one per bin (16,384 at most).
    mutable std::map<int, QAccessible::Id> bins_;
};

}  // namespace

QAccessibleInterface* make_map_strip_accessible(Tmap_strip* strip)
{
    return new Tmap_strip_accessible(strip);
}

}  // namespace vantrel
