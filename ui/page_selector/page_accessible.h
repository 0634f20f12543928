#pragma once
// The page selector as assistive technology sees it. Qt's own combo box
// interface would hand the client the stock list view, which the selector never
// shows and whose children would be every page, up to 2,147,483,647 of them;
// here the combo box's one child is its own popup (once made), a List whose
// children are the rows it shows, named "Slog 12", then its scroll bar. The
// highlighted row is the selected child, and the focused one while the popup
// has the focus. The popup tells Qt when the highlight moves; these interfaces
// only answer.

class QAccessibleInterface;

namespace vantrel {

class Tpage_combo;
class Tpage_popup;

// The interfaces, for the interface factory.
[[nodiscard]] QAccessibleInterface* make_page_combo_accessible(Tpage_combo* combo);
[[nodiscard]] QAccessibleInterface* make_page_popup_accessible(Tpage_popup* popup);

}  // namespace vantrel
