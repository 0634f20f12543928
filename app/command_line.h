#pragma once
// The program's command line: vantrel [--mark OFFSET[+LENGTH][=NAME]]... [FILE],
// --help, --version.

#include <optional>
#include <string>
#include <vector>

#include "core/marks.h"

namespace vantrel {

class Teditor;

struct command_line {
    enum class action {
        show_window,  // start the window, and open `file` if one was named
        print_help,   // `text` on standard output, exit 0
        print_version,
        usage_error,  // `text` on standard error, exit 2, no window
    };
    action what = action::show_window;
    // The file's name as the bytes the shell gave, made absolute from the current
    // folder: a name that is not valid UTF-8 still names its file.
    std::optional<std::string> file;
    // The marks `file` opens with (--mark, in the core's text form), in the
    // order given.
    std::vector<mark> marks;
    std::string text;
};

// Reads the arguments (argv[0] is the program). Needs no QApplication, so that
// --help and --version work without a display.
[[nodiscard]] command_line read_command_line(int argc, const char* const* argv);

// Shows the window and, once the event loop runs, opens `file` as a confirmed
// "Otvori" does (the same errors in the same error box), with `marks` once it
// is open.
void start_window(Teditor& window, const std::optional<std::string>& file, const std::vector<mark>& marks = {});

}  // namespace vantrel
