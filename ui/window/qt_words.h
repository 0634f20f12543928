#pragma once
// Qt's own words in the window's language: the open dialog's columns, tooltips
// and context menu, and the context menu of every text field, in Serbian without
// diacritics, as the rest of the window speaks. Error texts stay English.

namespace vantrel {

// Installs the words into the application once; later calls do nothing. Needs
// the QApplication.
void install_qt_words();

}  // namespace vantrel
