#pragma once
// What the benchmark programs share: the window on the offscreen platform with
// its open dialog answering the file we name, and readings of /proc/self/status.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/un_editor.h"

namespace vantrel::bench {

// Selects the offscreen platform unless QT_QPA_PLATFORM names another one.
// Call before the QApplication is made.
void use_offscreen_platform();

// A shown window whose "Otvori" answers with the file given to open(). Error
// boxes are collected rather than shown: a benchmark that meets one is void.
class bench_window {
public:
    bench_window();
    ~bench_window();
    bench_window(const bench_window&) = delete;
    bench_window& operator=(const bench_window&) = delete;

    // Opens `path` as the user confirming it in the open dialog. Returns false
    // (the error texts in errors()) when the program reported an error.
    bool open(const std::string& path);

    Teditor& window() { return *window_; }
    [[nodiscard]] const QStringList& errors() const { return errors_; }

private:
    std::unique_ptr<Teditor> window_;
    QStringList errors_;
    QString next_file_;
};

// Delivers the events that are waiting, the repaints among them: after it, what
// the program changed is drawn into the window's backing store.
void settle();

// Resident set now and its peak so far, in KiB, from /proc/self/status.
struct memory_status {
    std::int64_t rss_kib = 0;
    std::int64_t peak_kib = 0;
};
[[nodiscard]] memory_status read_memory_status();

}  // namespace vantrel::bench
