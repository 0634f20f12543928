#pragma once
// The window as the parts it hosts see it: where the cursor stands, the page on
// show, and the one way a part moves the view, through the window's own routines
// (set_page, the cursor's writes, show_position), so that the slider, the
// selector and the panels always agree with what is shown.

#include <cstdint>
#include <optional>
#include <string>

#include "core/file_pages.h"
#include "ui/window/open_dialog.h"

class QMainWindow;

namespace Ui {
class Teditor;
}

namespace vantrel {

class Tviewer {
public:
    // The window, which docks the panes and parents the parts, and its form.
    [[nodiscard]] virtual QMainWindow& main_window() = 0;
    [[nodiscard]] virtual const Ui::Teditor& form() const = 0;

    // The byte the cursor stands on, counted from 0 in the file (a cell past the
    // end counts too); and the same, nothing while it stands on no byte cell or no
    // file is open.
    [[nodiscard]] virtual std::int64_t cursor_offset() const = 0;
    [[nodiscard]] virtual std::optional<std::int64_t> cursor_byte() const = 0;
    // The page on show as it was loaded.
    [[nodiscard]] virtual const shown_page& page_on_show() const = 0;

    // The byte at `offset` becomes the cursor's byte, its page shown.
    virtual void show_byte(std::int64_t offset) = 0;
    // Page `page` is shown, the cursor keeping its cell, as the slider shows one.
    virtual void show_page(std::int32_t page) = 0;
    // `pages` pages on (back, when negative), as "Sledeci" and "Prethodni" turn them.
    virtual void turn_pages(int pages) = 0;

    // Asks the user for a file in the open dialog, for `purpose`: its name (bytes),
    // or nothing when the dialog was cancelled.
    [[nodiscard]] virtual std::optional<std::string> pick_file(pick_purpose purpose) = 0;

    // The parts' news for the window's own controls: the selection changed (the
    // fifth panel), a comparison began or ended (the title, the commands).
    virtual void selection_changed() = 0;
    virtual void comparing_changed() = 0;

protected:
    ~Tviewer() = default;
};

}  // namespace vantrel
