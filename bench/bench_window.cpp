/*
 * Helpers for the benchmarks: they choose Qt's offscreen platform, count pread calls through
 * installed hooks, open files through a fixture, drain pending events and read memory figures from
 * /proc.
 */
#include "bench/bench_window.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantrel::bench {

void use_offscreen_platform()
{
    // A platform already set in QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::quiet_offscreen_warnings();
}

std::uint64_t read_calls()
{
    static std::uint64_t count = 0;
    // Hooks go in on the first call and stay for the process; the count is cumulative, so callers
    // take differences.
    static const test::scoped_hooks counting([] {
        test::call_hooks hooks;
        hooks.pread = [](int fd, void* buffer, std::size_t size, off_t offset) {
            ++count;
            return system_calls::real().pread(fd, buffer, size, offset);
        };
        return hooks;
    }());
    return count;
}

bench_window::bench_window()
{
    settle();
}

bool bench_window::open(const std::string& path)
{
    const std::size_t before = fixture_.errors().size();
    fixture_.open(QFile::decodeName(path.c_str()));
    settle();
    // An open succeeds when the fixture added no error, e.g. 2 errors before and 2 after.
    return fixture_.errors().size() == before;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

memory_status read_memory_status()
{
    memory_status status;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::int64_t kib = 0;
        // A line such as "VmRSS: 1234 kB" yields key and number; absent keys keep memory_status's
        // defaults.
        fields >> key >> kib;
        if (key == "VmRSS:")
            status.rss_kib = kib;
        else if (key == "VmHWM:")
            status.peak_kib = kib;
    }
    return status;
}

}  // namespace vantrel::bench
