#pragma once
// The parts the window hosts, by kind, and the one list they hear the notices in
// (ui/base/part.h); and the commands of the menus that run in a part.

#include <vector>

namespace Ui {
class Teditor;
}

namespace vantrel {

class Tchecksum_controller;
class Tcompare_controller;
class Tcopy_controller;
class Tfind_controller;
class Thelp;
class Thistogram_controller;
class Tinspector_controller;
class Tmap_controller;
class Tpart;
class Tselect_controller;

struct window_parts {
    Tselect_controller* selection = nullptr;
    Tfind_controller* find = nullptr;
    Tcopy_controller* copy = nullptr;
    Tchecksum_controller* checksums = nullptr;
    Tcompare_controller* compare = nullptr;
    Tinspector_controller* inspector = nullptr;
    Tmap_controller* map = nullptr;
    Thistogram_controller* histogram = nullptr;
    Thelp* help = nullptr;
    // The parts that hear the notices, in the order they hear them.
    std::vector<Tpart*> in_order;
};

// Connects each menu item of `form` whose command runs in a part to what it runs
// there, through guarded().
void connect_part_commands(const Ui::Teditor& form, const window_parts& parts);
// Enables each such item while it can be used: with a file open, or while the
// file is compared with another.
void enable_part_commands(const Ui::Teditor& form, const window_parts& parts, bool file_open);

}  // namespace vantrel
