#pragma once
// A part of the window: a feature the window hosts (find, the selection, a copy,
// the comparison, a tool pane). The window keeps one list of its parts and tells
// each, in the list's order, what its own routines did; a part listens and never
// calls back into those routines but to move the view through them.

namespace vantrel {

class Tpart {
public:
    Tpart() = default;
    Tpart(const Tpart&) = delete;
    Tpart& operator=(const Tpart&) = delete;
    virtual ~Tpart() = default;

    // notices
    // Another file is about to be shown (or the same one read again), or the window
    // closes: every job of the part is stopped and waited for, and what belonged to
    // the file shown so far (marks, a remembered range, a second file) goes. Told
    // before the new file is shown; starts nothing.
    virtual void file_changed() = 0;
    // A page was shown (set_page, show_page): the page on show and its number are
    // the new ones.
    virtual void page_shown() {}
    // The cursor's panels were written (show_position): it may stand on another byte.
    virtual void cursor_moved() {}
};

}  // namespace vantrel
