#pragma once
// What assistive technology is told of the window's own widgets: the table of
// bytes (grid/grid_accessible.h), the page selector and its popup
// (page_selector/page_accessible.h) and the status bar, whose five panels are
// children named by their texts. The standard controls keep Qt's own interfaces.
// The widgets themselves send Qt the events of what changed; these interfaces
// only answer the questions that follow.

namespace vantrel {

// Installs the interface factory for the widgets above. Idempotent; the window
// calls it before it makes them.
void install_accessible_factory();

}  // namespace vantrel
