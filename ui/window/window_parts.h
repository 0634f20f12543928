#pragma once
// The parts the window hosts (ui/base/part.h), by kind, made and linked to the
// window by host_parts(); the one list in which they hear the notices.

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
class Tmarks_controller;
class Tpart;
class Tsave_controller;
class Tselect_controller;
class Tstrings_controller;
class Tviewer;

struct window_parts {
    Tselect_controller* selection = nullptr;
    Tfind_controller* find = nullptr;
    Tcopy_controller* copy = nullptr;
    Tchecksum_controller* checksums = nullptr;
    Tcompare_controller* compare = nullptr;
    Tinspector_controller* inspector = nullptr;
    Tmap_controller* map = nullptr;
    Thistogram_controller* histogram = nullptr;
    Tmarks_controller* marks = nullptr;
    Tstrings_controller* strings = nullptr;
    Tsave_controller* save = nullptr;
    Thelp* help = nullptr;
    // The parts that hear the notices, in the order they hear them.
    std::vector<Tpart*> in_order;

    // notices, to every part in order
    void file_changed() const;
    void page_shown() const;
    void cursor_moved() const;
};

// Makes the parts into `parts` (which stays where it is for as long as they
// live), children of the window `viewer` shows, gives each what it
// needs of the view, docks the tool panes with their menu items in "Prikaz",
// and passes on the news one part has for others.
void host_parts(Tviewer& viewer, window_parts& parts);

}  // namespace vantrel
