// Figures for the strings of a file (core only, no Qt): what listing them costs
// over 1 GiB of random bytes against the floor of reading the same bytes and
// against GNU strings, whether both find as many, the memory the job adds, and
// what it reads of a sparse file. scripts/bench.sh makes the files and passes
// them; bench/strings_report.py reads the lines this prints ("name=value", one a
// line).
//
//   vantrel_strings_bench --random=PATH --sparse=PATH [--repetitions=N]
//
// --random  1 GiB of random bytes, in the page cache
// --sparse  the 100 GiB sparse file (data at both ends, a hole between)
//
// Random bytes hold a string of 4 ASCII characters about every 80 bytes, some 13
// million in 1 GiB, and one in code page 1250 every 13 bytes: past the 1,000,000
// the pane lists. The full passes lift that limit (most_strings) so that they go
// through the whole file and list every string, as `strings -a -n 4` prints them.
// The pane's own request (1250 and UTF-16 both ways, the limit kept) is measured
// too: it stops early.
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; a tool's process's), "wall" the elapsed time. A pass over 1 GiB counts
// its fastest repetition: the machine is shared, and another program's work only
// ever adds time. A stop is timed from request_stop to the job's return, on
// another thread, as the window stops a job.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/measure.h"
#include "core/file_strings.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

// Room for every string of the full passes: 512 MiB of address space, of which
// the strings of 1 GiB of random bytes take some 210 MiB.
constexpr std::size_t lifted_limit = std::size_t{1} << 25;

const std::vector<string_kind> ascii = {string_kind::ascii};
const std::vector<string_kind> utf16 = {string_kind::utf16_le, string_kind::utf16_be};
const std::vector<string_kind> pane_kinds = {string_kind::windows_1250, string_kind::utf16_le, string_kind::utf16_be};

// The strings of the whole file, kept in the result or only told in batches (and
// counted), as a pane that keeps the batches takes them.
strings_result strings_of(const open_file& file, const std::vector<string_kind>& kinds, std::size_t most, bool keep)
{
    strings_request request;
    request.fd = file.fd();
    request.range = {0, file.size()};
    request.kinds = kinds;
    request.most_strings = most;
    request.keep = keep;
    std::size_t told = 0;
    strings_result r = find_strings(request, {}, {}, [&told](std::span<const found_string> s) { told += s.size(); });
    if (r.cancelled)
        fail("a strings job ended early");
    if (most == lifted_limit && r.limit_reached)
        fail("more strings than the lifted limit: the figures would not be those of a whole pass");
    if (told != r.count)
        fail("the batches told another count than the job's");
    return r;
}

// What keeping `count` strings costs by itself: 16 bytes each written to memory
// the process never touched before (the page faults of a list that size).
void fill_fresh_list(std::size_t count)
{
    std::vector<found_string> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.push_back({static_cast<std::int64_t>(i), 4, string_kind::ascii});
    if (list.back().offset < 0)
        fail("impossible");
}

// How soon a job returns after request_stop, asked 20 to 220 ms into a pass over
// `file` in UTF-16: the longest and the median of `runs`, in milliseconds, and
// how many runs were cancelled.
void print_stop_latency(const open_file& file, int runs)
{
    std::vector<double> latencies;
    int cancelled = 0;
    for (int r = 0; r < runs; ++r) {
        std::stop_source source;
        std::atomic<bool> called{false};
        double returned = 0;
        bool stopped = false;
        std::thread listing([&] {
            strings_request request;
            request.fd = file.fd();
            request.range = {0, file.size()};
            request.kinds = utf16;
            request.keep = false;
            called = true;
            stopped = find_strings(request, source.get_token()).cancelled;
            returned = wall_seconds();
        });
        while (!called) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 200 * r / std::max(1, runs - 1)));
        const double requested = wall_seconds();
        source.request_stop();
        listing.join();
        latencies.push_back((returned - requested) * 1e3);
        cancelled += stopped ? 1 : 0;
    }
    print_figure("stop_most_ms", *std::max_element(latencies.begin(), latencies.end()), 3);
    print_figure("stop_median_ms", median(latencies), 3);
    print_figure("stop_runs", runs);
    print_figure("stop_cancelled", cancelled);
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv, "vantrel_strings_bench --random=PATH --sparse=PATH [--repetitions=N]");
    const open_file random_file(args.text("random"));
    const open_file sparse(args.text("sparse"));
    const int repetitions = args.count("repetitions", 5);

    // Memory first, while the heap has not yet grown: a full pass in ASCII keeps
    // every string.
    std::size_t ascii_count = 0;
    print_figure("rss_growth_kib", peak_rss_growth_kib([&] {
                     ascii_count = strings_of(random_file, ascii, lifted_limit, true).strings.size();
                 }));
    print_figure("ascii_strings", static_cast<std::int64_t>(ascii_count));
    print_figure("tool_strings", output_lines({"strings", "-a", "-n", "4", random_file.path()}, "strings -a -n 4"));
    print_figure("utf16_strings", static_cast<std::int64_t>(strings_of(random_file, utf16, lifted_limit, false).count));
    const strings_result pane = strings_of(random_file, pane_kinds, default_most_strings, true);
    print_figure("pane_strings", static_cast<std::int64_t>(pane.strings.size()));
    print_figure("pane_listed_to", pane.listed_to);
    print_figure("random_size", random_file.size());

    bare_reads(random_file, job_read_size);
    const auto pass = [](const open_file& file, const std::vector<string_kind>& kinds, std::size_t most, bool keep) {
        return [&file, &kinds, most, keep] { return measure([&] { (void)strings_of(file, kinds, most, keep); }); };
    };
    print_fastest(
        {
            {"ascii", pass(random_file, ascii, lifted_limit, false)},
            {"ascii_kept", pass(random_file, ascii, lifted_limit, true)},
            {"bare", [&] { return measure([&] { bare_reads(random_file, job_read_size); }); }},
            {"list_alone", [&] { return measure([&] { fill_fresh_list(ascii_count); }); }},
            {"pane", pass(random_file, pane_kinds, default_most_strings, true)},
            {"strings",
             [&] {
                 return time_command({"strings", "-a", "-n", "4", random_file.path()}, 0, "strings", "strings failed");
             }},
            {"utf16", pass(random_file, utf16, lifted_limit, false)},
        },
        repetitions);

    print_stop_latency(random_file, 11);

    // The 100 GiB sparse file: what the pane's request reads of it, and costs.
    print_figure("sparse_size", sparse.size());
    print_figure("sparse_data_bytes", data_layout_of(sparse).data_bytes);
    print_figure("sparse_bytes_read", strings_of(sparse, pane_kinds, default_most_strings, true).bytes_read);
    print_median({{"sparse", pass(sparse, pane_kinds, default_most_strings, true)}}, 5 * repetitions, 6);
    return 0;
}
