// Figures for the marks (core only, no Qt): the memory 100,000 marks take, and
// what next / previous mark, an add, a removal, a paste and a copy of the list
// cost with that many. bench/marks_report.py reads the lines this prints
// ("name=value", one a line).
//
//   vantrel_marks_bench [--marks=N] [--repetitions=N]
//
// --marks  how many marks (100,000)
//
// The marks lie at random offsets of a 100 GiB file, 1 to 16 bytes long, each
// with a name of 20 to 30 characters: longer than a string keeps inside itself,
// so that each name takes its own allocation, as typed names do. Each call is
// timed alone, in microseconds: its median by the steady clock, and its slowest
// by the thread's CPU clock, which a shared machine's scheduler does not stop
// (a call put aside for milliseconds says nothing of the call). Both clocks
// add their own cost, some tenths of a microsecond.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "core/marks.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

constexpr std::int64_t file_size = std::int64_t{100} << 30;

// The text of `count` marks as a paste gives it, one a line.
std::string marks_pasted(int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::string text;
    for (int i = 0; i < count; ++i) {
        mark m;
        m.offset = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(file_size));
        m.length = static_cast<std::int64_t>(random() % 16 + 1);
        m.name = "zaglavlje odeljka " + std::to_string(i) + std::string(random() % 6, '*');
        text += mark_text(m);
        text += '\n';
    }
    return text;
}

// The median (wall) and the slowest (CPU) of `calls` runs of `call(i)`, in
// microseconds.
template <class Call>
void print_call_times(const std::string& name, int calls, Call&& call)
{
    std::vector<double> wall;
    double most_cpu = 0;
    wall.reserve(static_cast<std::size_t>(calls));
    for (int i = 0; i < calls; ++i) {
        const double start = wall_seconds();
        const double start_cpu = thread_cpu_seconds();
        call(i);
        most_cpu = std::max(most_cpu, thread_cpu_seconds() - start_cpu);
        wall.push_back(wall_seconds() - start);
    }
    print_figure(name + "_most_us", most_cpu * 1e6, 3);
    print_figure(name + "_median_us", median(wall) * 1e6, 3);
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv, "vantrel_marks_bench [--marks=N] [--repetitions=N]");
    const int count = args.count("marks", 100000);
    const int repetitions = args.count("repetitions", 5);
    const std::string text = marks_pasted(count, 1);
    print_figure("marks", count);

    // A paste of them all into an empty set: the memory it adds at its peak, and
    // what stays once the pasted text and the parsed marks are gone.
    mark_set marks;
    const std::int64_t before = status_kib("VmRSS");
    print_figure("paste_peak_rss_growth_kib", peak_rss_growth_kib([&] { marks.add_all(parse_marks(text)); }));
    print_figure("set_rss_growth_kib", status_kib("VmRSS") - before);
    if (marks.size() != static_cast<std::size_t>(count))
        fail("marks were lost or doubled");

    std::vector<double> parse_s;
    std::vector<double> add_all_s;
    std::vector<double> copy_s;
    for (int r = 0; r < repetitions; ++r) {
        std::vector<mark> parsed;
        parse_s.push_back(measure([&] { parsed = parse_marks(text); }).wall);
        mark_set set;
        add_all_s.push_back(measure([&] { set.add_all(std::move(parsed)); }).wall);
        copy_s.push_back(measure([&] { (void)marks_text(set.all()).size(); }).wall);
    }
    print_figure("parse_ms", fastest(parse_s) * 1e3, 3);
    print_figure("add_all_ms", fastest(add_all_s) * 1e3, 3);
    print_figure("copy_ms", fastest(copy_s) * 1e3, 3);

    // Next and previous from random cursors, counting only the marks in the file.
    std::mt19937_64 random(2);
    std::vector<std::int64_t> cursors(10000);
    for (std::int64_t& c : cursors)
        c = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(file_size));
    std::size_t found = 0;
    print_call_times("next", static_cast<int>(cursors.size()), [&](int i) {
        found += marks.next_after(cursors[static_cast<std::size_t>(i)], file_size).has_value() ? 1 : 0;
    });
    print_call_times("previous", static_cast<int>(cursors.size()), [&](int i) {
        found += marks.previous_before(cursors[static_cast<std::size_t>(i)], file_size).has_value() ? 1 : 0;
    });
    print_call_times("page_marks", static_cast<int>(cursors.size()), [&](int i) {
        found += marks.overlapping({cursors[static_cast<std::size_t>(i)], 256}).size();
    });
    if (found == 0)
        fail("no mark found");

    // An add and a removal at the front, where the most marks move.
    print_call_times("add_front", 1000, [&](int i) { (void)marks.add({0, 1 + i, "ctrl+b"}); });
    print_call_times("remove_front", 1000, [&](int) { marks.remove(0); });
    return 0;
}
