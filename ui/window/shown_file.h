#pragma once
// How the window names the file on show: in its title, and in the fifth status
// panel with what became of the file on disk.

#include <QString>
#include <string>

#include "ui/window/file_watch.h"

namespace vantrel {

// The window's title while the file `name` (its bytes, as the system names it) is
// on show: the file's own name without its folder, as the user reads it, then the
// program's caption, "data.bin - Vantrel 1.1"; while it is compared with the file
// `compared`, both names, "a.bin : b.bin - Vantrel 1.1".
[[nodiscard]] QString title_with(const std::string& name, const std::string& compared = {});

// What the fifth status panel shows after `change` of the file `name` on show:
// its text, whether the warning icon stands before it, and its tooltip, which says
// what became of the file and what to do about it, then gives the file's path.
struct file_notice {
    QString text;
    bool warning = false;
    QString tooltip;
};
[[nodiscard]] file_notice notice_for(file_change change, const std::string& name);

}  // namespace vantrel
