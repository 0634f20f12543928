// The whole-process driver: starts the window on the offscreen platform, opens a
// file through the open dialog's seam, changes pages, and quits. Measured from
// outside (/usr/bin/time -v, strace -c -f) by scripts/bench.sh.
//
//   vantrel_drive FILE [--next N] [--set before-last|last N] [--memory]
//
// --next N          presses "Sledeci" N times, each page drawn before the next;
// --set KIND N      calls set_page N times on pages before the last (2 and 3 in
//                   turn) or on the last page, each drawn before the next;
// --memory          prints the resident set before and after the open, and the peak.

#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_window.h"
#include "core/file_pages.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

int usage()
{
    std::fprintf(stderr, "usage: vantrel_drive FILE [--next N] [--set before-last|last N] [--memory]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    use_offscreen_platform();
    QApplication application(argc, argv);
    if (argc < 2)
        return usage();
    const std::string file = argv[1];
    long next = 0;
    long changes = 0;
    bool last = false;
    bool memory = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--next" && i + 1 < argc) {
            next = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--set" && i + 2 < argc) {
            const std::string kind = argv[++i];
            if (kind != "before-last" && kind != "last")
                return usage();
            last = kind == "last";
            changes = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--memory") {
            memory = true;
        } else {
            return usage();
        }
    }

    bench_window window;
    const memory_status before = read_memory_status();
    if (!window.open(file)) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(),
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    const memory_status opened = read_memory_status();

    for (long i = 0; i < next; ++i) {
        window.window().ui.sledeci->click();
        settle();
    }
    const std::int32_t count = page_count(podaci);
    try {
        for (long i = 0; i < changes; ++i) {
            set_page(last ? count : static_cast<std::int32_t>(2 + (i & 1)));
            settle();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "page change failed: %s\n", e.what());
        return 1;
    }
    if (!window.errors().isEmpty()) {
        std::fprintf(stderr, "errors: %s\n", qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    if (memory) {
        const memory_status end = read_memory_status();
        std::printf("rss_before_open_kib=%lld rss_after_open_kib=%lld peak_kib=%lld page=%d\n",
                    static_cast<long long>(before.rss_kib), static_cast<long long>(opened.rss_kib),
                    static_cast<long long>(end.peak_kib), podaci.current_page);
    }
    window.window().ui.Izlaz1->trigger();
    settle();
    return 0;
}
