/*
 * Owns the docked "Inspektor" pane and feeds its inspector. The inspector is made at the pane's
 * first show. Each notice about the cursor, the page or a comparison reads the bytes from the
 * cursor's offset and passes them on, while the selection goes straight to show_selection. Nothing
 * is read while the pane is hidden, and showing it again catches up.
 */
#include "ui/panes/inspector_controller.h"

#include <QAction>

#include "core/file_pages.h"
#include "core/value_inspector.h"
#include "ui/base/error_box.h"
#include "ui/panes/inspector.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {

Tinspector_controller::Tinspector_controller(QWidget* window, view shown)
    : QObject(window),
      view_(std::move(shown)),
      dock_(new Ttool_pane(QStringLiteral("Inspektor"), QStringLiteral("panel_inspektor"), window))
{
    // Through `guarded`, so that an error in this entry from Qt ends in the error box.
    connect(dock_, &QDockWidget::visibilityChanged, this,
            [this](bool shown) { guarded([this, shown] { set_shown(shown); }); });
}

void Tinspector_controller::set_shown(bool shown)
{
    // Hiding does nothing; the inspector keeps its last texts.
    if (!shown)
        return;
    // Made at its first show: a start that never opens it never builds it.
    if (inspector_ == nullptr) {
        inspector_ = new Tinspector(dock_);
        dock_->setWidget(inspector_);
    }
    // Refreshed at every show, because inspect_cursor does nothing while the pane is hidden.
    inspect_cursor();
    selection_changed();
}

void Tinspector_controller::selection_changed()
{
    if (inspector_ != nullptr)
        inspector_->show_selection(view_.selection());
}

void Tinspector_controller::inspect_cursor()
{
    if (inspector_ == nullptr || !dock_->isVisible())
        return;
    // An empty file name means no file is open, so every field is cleared.
    if (podaci.file_name.empty()) {
        inspector_->show_nothing();
        return;
    }
    const std::optional<std::int64_t> offset = view_.cursor_offset();
    // With no cursor offset there is no read, and a default-made result is passed on.
    const inspected_bytes read = offset ? read_cursor_bytes(*offset) : inspected_bytes{};
    inspector_->show_bytes(read.bytes, read.read_failed);
    if (const std::optional<view::compared_byte> compared = view_.compared())
        inspector_->show_compared(offset ? compared->byte : std::nullopt, compared->this_file, compared->other_file);
    else
        inspector_->hide_compared();
}

}  // namespace vantrel
