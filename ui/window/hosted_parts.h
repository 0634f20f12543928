#pragma once
// The parts the window hosts, by kind, and the one list they hear the notices in
// (ui/base/part.h).

#include <vector>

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

}  // namespace vantrel
