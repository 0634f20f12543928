#pragma once
// Everything the view shows of the open file, kept so that an open that fails
// after the new file became the open one can put the earlier view back exactly.
// Taking and restoring it runs no handler and reads no file.

#include <QPalette>
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/file_pages.h"
#include "ui/grid/grid_nav.h"
#include "ui/window/status_bar.h"

class QLineEdit;

namespace Ui {
class Teditor;
}

namespace vantrel {

class view_memo {
public:
    // The view the window's form `w` shows now, with `shown`, the page on show as
    // it was loaded.
    view_memo(const Ui::Teditor& w, const shown_page& shown);

    // Puts the page number, the table with its ring and cursor, the selector, the
    // slider, the panels, the "Ekran" fields and the viewer's visibility back as
    // they were. What follows the page (marks, panes, the inspector) is the
    // window's to show again, for page().
    void restore(Ui::Teditor& w) const;
    // The page on show as it was loaded.
    [[nodiscard]] const shown_page& page() const { return shown_; }

private:
    static std::array<QLineEdit*, 5> fields_of(const Ui::Teditor& w);

    std::int32_t page_;
    shown_page shown_;
    grid_cell cursor_;
    std::array<std::pair<int, int>, grid_size> ring_{};
    std::array<std::string, grid_size * grid_size> cells_;
    int pages_ = 0;
    int selected_ = -1;
    int slider_ = 1;
    std::array<QString, Tstatus_bar::panel_count> panels_;
    std::array<std::pair<QString, QPalette>, 5> fields_;
    bool viewer_shown_ = false;
};

}  // namespace vantrel
