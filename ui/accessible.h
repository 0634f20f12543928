#pragma once
// What assistive technology (a screen reader, through Qt's accessibility API)
// is told of the window's own widgets: the table of bytes (grid_accessible.h),
// the page selector and its popup (page_accessible.h) and the status bar, whose
// five panels are children named by their texts. The standard controls keep
// Qt's own interfaces.

namespace vantrel {

// Installs the interface factory for the widgets above. Idempotent; the window
// calls it before it makes them.
void install_accessible_factory();

}  // namespace vantrel
