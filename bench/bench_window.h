#pragma once
// What the benchmark programs share: the window on the offscreen platform with
// its open dialog answering the file we name, and readings of /proc/self/status.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "editor_fixture.h"
#include "ui/window/un_editor.h"

namespace vantrel::bench {

// Selects the offscreen platform unless QT_QPA_PLATFORM names another one.
// Call before the QApplication is made.
void use_offscreen_platform();

// A shown window whose "Otvori" answers with the file given to open(). Error
// boxes are collected rather than shown: a benchmark that meets one is void.
// The tests' window fixture, with the repaints delivered after each step.
class bench_window {
public:
    bench_window();

    // Opens `path` as the user confirming it in the open dialog. Returns false
    // (the error texts in errors()) when the program reported an error.
    bool open(const std::string& path);

    Teditor& window() { return fixture_.window(); }
    testing::editor_fixture& fixture() { return fixture_; }
    [[nodiscard]] QStringList errors() const { return fixture_.error_texts(); }

private:
    testing::editor_fixture fixture_;
};

// Delivers the events that are waiting, the repaints among them: after it, what
// the program changed is drawn into the window's backing store.
void settle();

// Read system calls the file layer has made since the first call of this
// function, counted through the system-call seam that it puts in place.
[[nodiscard]] std::uint64_t read_calls();

// Resident set now and its peak so far, in KiB, from /proc/self/status.
struct memory_status {
    std::int64_t rss_kib = 0;
    std::int64_t peak_kib = 0;
};
[[nodiscard]] memory_status read_memory_status();

}  // namespace vantrel::bench
