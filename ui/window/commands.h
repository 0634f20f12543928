#pragma once
// The commands of the window's menus that run in a part.

#include "ui/window/window_parts.h"

namespace Ui {
class Teditor;
}

namespace vantrel {

// Connects each menu item of `form` whose command runs in a part to what it runs
// there, through guarded().
void connect_part_commands(const Ui::Teditor& form, const window_parts& parts);
// Enables each such item while it can be used: with a file open, or while the
// file is compared with another.
void enable_part_commands(const Ui::Teditor& form, const window_parts& parts, bool file_open);

}  // namespace vantrel
