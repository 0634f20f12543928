// Figures for the byte scanner (core only, no Qt): what a search costs against
// the floor of reading the same bytes and against grep, the memory it adds, and
// what it reads of a sparse file. scripts/bench.sh makes the files and passes
// them; bench/report.py reads the lines this prints ("name=value", one a line).
//
//   vantrel_search_bench --random=PATH --sparse=PATH --dense=PATH --near=PATH [--repetitions=N]
//
// --random  1 GiB of random bytes without the byte FF (the one-byte pattern must be
//           absent), in the page cache
// --sparse  the 100 GiB sparse file (data at both ends, a hole between)
// --dense   2 MiB of random bytes, the sparse search's yardstick
// --near    4 MiB of "A": near matches at every start of a long pattern of "a"s
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; grep's process's), "wall" the elapsed time. A pass over the 1 GiB file
// counts its fastest repetition: the machine is shared, and another program's
// work only ever adds time. The searches and their yardsticks run in turn within
// each repetition. The short searches of the sparse and dense files count their
// median.
//
// What a user waits for with the longest pattern (65,536 bytes, case-insensitive):
// its set-up (the byte_pattern the window builds, the matcher the search builds
// before its first read), and how soon a search returns after request_stop, when
// the stop comes during that set-up and when it comes while a read full of near
// matches is searched.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/measure.h"
#include "core/byte_matcher.h"
#include "core/byte_search.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

// Eight bytes absent from the random file (printable, so that grep can take them
// as an argument), and the case-insensitive text: letters only, so that every
// place of it allows two bytes.
const std::string absent_text = "Vq7#kZ2!";
const std::string folded_text = "Otvorite";
constexpr std::uint8_t absent_byte = 0xFF;

search_result absent_search(const open_file& file, const byte_pattern& pattern, search_direction direction)
{
    const std::int64_t start = direction == search_direction::forward ? 0 : file.size() - 1;
    const search_result r = find_in_file(pattern, search_request{file.fd(), file.size(), start, direction});
    if (r.end != search_end::not_found)
        fail("the pattern was found: the figures would not be those of a whole pass");
    return r;
}

// `LC_ALL=C grep -c -F -a [-i] TEXT PATH`: the child's CPU time (user and system)
// and the wall time. grep must find nothing.
timing grep_count(const std::string& text, const std::string& path, bool ignore_case = false)
{
    std::vector<std::string> args = {"env", "LC_ALL=C", "grep", "-c", "-F", "-a"};
    if (ignore_case)
        args.emplace_back("-i");
    args.push_back(text);
    args.push_back(path);
    return time_command(std::move(args), 1, "grep", "grep found the pattern or failed");
}

// The longest pattern, case-insensitive: "a" but for one "b" in the middle, so
// that over "A"s every start is a candidate checked for half the pattern.
std::vector<std::uint8_t> longest_text()
{
    std::vector<std::uint8_t> text(max_pattern_length, 'a');
    text[max_pattern_length / 2] = 'b';
    return text;
}

struct stop_figures {
    double most_ms = 0;  // the longest time from request_stop to return
    double median_ms = 0;
    int cancelled = 0;     // searches that ended cancelled
    int before_reads = 0;  // of those, the ones that had read nothing
};

// Searches `file` forward for `pattern` on a thread of its own `runs` times, each
// time asking it to stop `delay` after the search was called (at once when 0).
stop_figures stop_latency(const open_file& file, const byte_pattern& pattern, std::chrono::milliseconds delay, int runs)
{
    stop_figures f;
    std::vector<double> latencies;
    for (int r = 0; r < runs; ++r) {
        std::stop_source source;
        std::atomic<bool> called{false};
        double returned = 0;
        search_result result;
        std::thread searching([&] {
            called = true;
            result = find_in_file(pattern, search_request{file.fd(), file.size(), 0, search_direction::forward},
                                  source.get_token());
            returned = wall_seconds();
        });
        // A busy wait: yielding would hand this core to another program for
        // longer than the whole set-up lasts.
        while (!called) {
        }
        std::this_thread::sleep_for(delay);
        const double requested = wall_seconds();
        source.request_stop();
        searching.join();
        latencies.push_back((returned - requested) * 1e3);
        if (result.end == search_end::cancelled) {
            ++f.cancelled;
            f.before_reads += result.bytes_read == 0 ? 1 : 0;
        }
    }
    f.most_ms = *std::max_element(latencies.begin(), latencies.end());
    f.median_ms = median(latencies);
    return f;
}

// The set-up figures of the longest case-insensitive pattern, printed.
void longest_pattern_figures(const open_file& random_file, const open_file& near)
{
    const std::vector<std::uint8_t> text = longest_text();
    std::vector<double> pattern_ms;
    std::vector<double> matcher_ms;
    for (int r = 0; r < 7; ++r) {
        const double a = wall_seconds();
        const byte_pattern pattern = byte_pattern::ignoring_case(text, code_page::windows_1252);
        const double b = wall_seconds();
        const byte_matcher matcher(pattern);
        const double c = wall_seconds();
        pattern_ms.push_back((b - a) * 1e3);
        matcher_ms.push_back((c - b) * 1e3);
    }
    print_figure("longest_pattern_bytes", text.size());
    print_figure("setup_pattern_ms", median(pattern_ms), 3);
    print_figure("setup_matcher_ms", median(matcher_ms), 3);

    const byte_pattern longest = byte_pattern::ignoring_case(text, code_page::windows_1252);
    const stop_figures at_setup = stop_latency(random_file, longest, std::chrono::milliseconds(0), 11);
    print_figure("stop_setup_most_ms", at_setup.most_ms, 3);
    print_figure("stop_setup_median_ms", at_setup.median_ms, 3);
    print_figure("stop_setup_runs", 11);
    print_figure("stop_setup_cancelled", at_setup.cancelled);
    print_figure("stop_setup_before_reads", at_setup.before_reads);
    const stop_figures in_scan = stop_latency(near, longest, std::chrono::milliseconds(300), 3);
    print_figure("stop_near_most_ms", in_scan.most_ms, 3);
    print_figure("stop_near_median_ms", in_scan.median_ms, 3);
    print_figure("stop_near_runs", 3);
    print_figure("stop_near_cancelled", in_scan.cancelled);
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv,
                            "vantrel_search_bench --random=PATH --sparse=PATH --dense=PATH --near=PATH "
                            "[--repetitions=N]");
    const open_file random_file(args.text("random"));
    const open_file sparse(args.text("sparse"));
    const open_file dense(args.text("dense"));
    const open_file near(args.text("near"));
    const int repetitions = args.count("repetitions", 5);

    const auto text_bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const byte_pattern exact = byte_pattern::exact(text_bytes(absent_text));
    const byte_pattern one_byte = byte_pattern::exact(std::vector<std::uint8_t>{absent_byte});
    const byte_pattern folded = byte_pattern::ignoring_case(text_bytes(folded_text), code_page::windows_1252);

    // Memory first, while the heap has not yet grown for another buffer.
    print_figure("rss_growth_kib",
                 sampled_rss_growth_kib([&] { (void)absent_search(random_file, exact, search_direction::forward); }));
    bare_reads(random_file, search_read_size);  // the file in the page cache, whatever ran before

    // On the 1 GiB file, each repetition in name order.
    const auto search = [](const open_file& file, const byte_pattern& pattern, search_direction direction) {
        return [&file, &pattern, direction] { return measure([&] { (void)absent_search(file, pattern, direction); }); };
    };
    print_fastest(
        {
            {"bare", [&] { return measure([&] { bare_reads(random_file, search_read_size); }); }},
            {"exact", search(random_file, exact, search_direction::forward)},
            {"exact_backward", search(random_file, exact, search_direction::backward)},
            {"folded", search(random_file, folded, search_direction::forward)},
            {"folded_backward", search(random_file, folded, search_direction::backward)},
            {"grep", [&] { return grep_count(absent_text, random_file.path()); }},
            {"grep_i", [&] { return grep_count(folded_text, random_file.path(), true); }},
            {"one_byte", search(random_file, one_byte, search_direction::forward)},
            {"one_byte_backward", search(random_file, one_byte, search_direction::backward)},
        },
        repetitions);

    // The sparse file against the dense one: short searches, so many of them.
    const data_layout sparse_layout = data_layout_of(sparse);
    print_figure("pattern_length", exact.length());
    print_figure("sparse_size", sparse.size());
    print_figure("sparse_data_bytes", sparse_layout.data_bytes);
    print_figure("sparse_hole_edges", sparse_layout.hole_edges);
    print_figure("sparse_bytes_read", absent_search(sparse, exact, search_direction::forward).bytes_read);
    print_figure("sparse_backward_bytes_read", absent_search(sparse, exact, search_direction::backward).bytes_read);
    print_figure("dense_size", dense.size());
    print_median(
        {
            {"sparse", search(sparse, exact, search_direction::forward)},
            {"dense", search(dense, exact, search_direction::forward)},
            {"sparse_backward", search(sparse, exact, search_direction::backward)},
            {"dense_backward", search(dense, exact, search_direction::backward)},
        },
        50 * repetitions, 6);

    longest_pattern_figures(random_file, near);
    return 0;
}
