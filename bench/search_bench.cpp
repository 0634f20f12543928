// Figures for the byte scanner (core only, no Qt): what a search costs against
// the floor of reading the same bytes and against grep, the memory it adds, and
// what it reads of a sparse file; the same for a hex mask, for byte expressions
// (against ripgrep) and for find all. scripts/bench.sh makes the files and passes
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
// matches is searched. And how soon a search for a mask or an expression, and a
// find all, return after request_stop in the middle of the 1 GiB file; how long
// an expression takes to compile.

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
#include "core/expression_search.h"
#include "core/find_all.h"
#include "core/typed_input.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

// Eight bytes absent from the random file (printable, so that grep can take them
// as an argument), and the case-insensitive text: letters only, so that every
// place of it allows two bytes.
const std::string absent_text = "Vq7#kZ2!";
const std::string folded_text = "Otvorite";
constexpr std::uint8_t absent_byte = 0xFF;

// A mask of 6 bytes, 2 of them unknown, absent from the random file (it has no
// FF); found at two fixed bytes, as a signature is.
const std::string absent_mask = "4D 5A ?? ?? 50 FF";

// Two expressions absent from the random file (in all likelihood: about 1 in
// 2^18 and 2^10 runs would find them), each with ripgrep's form of it (bytes,
// not UTF-8): one led by a literal, one by a class of high bytes.
struct expression_case {
    const char* name;
    std::string text;
    std::string rg_text;
};
const expression_case literal_led{"expr_literal", "Vq7#kZ[0-9]{2}!", "(?-u)Vq7#kZ[0-9]{2}!"};
const expression_case class_heavy{"expr_class", "[\\x80-\\xff]{8}PE\\x00\\x00", "(?-u)[\\x80-\\xff]{8}PE\\x00\\x00"};

// The byte whose every place in the random file find all lists (up to its limit).
constexpr std::uint8_t common_byte = 'A';

// A search for `target` (a byte_pattern or a byte_expression) through the whole
// file, which must not hold it.
template <class Target>
search_result absent_search(const open_file& file, const Target& target, search_direction direction)
{
    const std::int64_t start = direction == search_direction::forward ? 0 : file.size() - 1;
    const search_result r = find_in_file(target, search_request{file.fd(), file.size(), start, direction});
    if (r.end != search_end::not_found)
        fail("the pattern was found: the figures would not be those of a whole pass");
    return r;
}

// `rg -c -a TEXT PATH`: ripgrep's CPU time (user and system) and the wall time.
// ripgrep must find nothing.
timing rg_count(const std::string& text, const std::string& path)
{
    return time_command({"rg", "-c", "-a", text, path}, 1, "rg", "rg found the expression or failed");
}

// A find all of `target` over the whole file.
template <class Target>
find_all_result list_all(const open_file& file, const Target& target)
{
    return find_all(target, find_all_request{file.fd(), file.size()});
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
    int cancelled = 0;     // jobs that ended cancelled
    int before_reads = 0;  // of those, the ones that had read nothing
};

// How a job run for its stop ended: cancelled or not, and the bytes it read.
struct job_end {
    bool cancelled = false;
    std::int64_t bytes_read = 0;
};

job_end end_of(const search_result& r)
{
    return {r.end == search_end::cancelled, r.bytes_read};
}

job_end end_of(const find_all_result& r)
{
    return {r.cancelled, r.bytes_read};
}

// Runs `job` on a thread of its own `runs` times, each time asking it to stop
// `delay` after it was called (at once when 0).
stop_figures stop_latency(const std::function<job_end(std::stop_token)>& job, std::chrono::milliseconds delay,
                          int runs)
{
    stop_figures f;
    std::vector<double> latencies;
    for (int r = 0; r < runs; ++r) {
        std::stop_source source;
        std::atomic<bool> called{false};
        double returned = 0;
        job_end end;
        std::thread running([&] {
            called = true;
            end = job(source.get_token());
            returned = wall_seconds();
        });
        // A busy wait: yielding would hand this core to another program for
        // longer than the whole set-up lasts.
        while (!called) {
        }
        std::this_thread::sleep_for(delay);
        const double requested = wall_seconds();
        source.request_stop();
        running.join();
        latencies.push_back((returned - requested) * 1e3);
        if (end.cancelled) {
            ++f.cancelled;
            f.before_reads += end.bytes_read == 0 ? 1 : 0;
        }
    }
    f.most_ms = *std::max_element(latencies.begin(), latencies.end());
    f.median_ms = median(latencies);
    return f;
}

// A forward search of `target` through `file`, for stop_latency.
template <class Target>
std::function<job_end(std::stop_token)> forward_search(const open_file& file, const Target& target)
{
    return [&file, &target](std::stop_token stop) {
        return end_of(find_in_file(target, search_request{file.fd(), file.size(), 0, search_direction::forward},
                                   std::move(stop)));
    };
}

// Prints NAME_most_ms, NAME_median_ms, NAME_runs and NAME_cancelled.
void print_stop(const std::string& name, const stop_figures& f, int runs)
{
    print_figure(name + "_most_ms", f.most_ms, 3);
    print_figure(name + "_median_ms", f.median_ms, 3);
    print_figure(name + "_runs", runs);
    print_figure(name + "_cancelled", f.cancelled);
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
    const stop_figures at_setup = stop_latency(forward_search(random_file, longest), std::chrono::milliseconds(0), 11);
    print_stop("stop_setup", at_setup, 11);
    print_figure("stop_setup_before_reads", at_setup.before_reads);
    print_stop("stop_near", stop_latency(forward_search(near, longest), std::chrono::milliseconds(300), 3), 3);
}

// The mask's, the expressions' and find all's figures over the 1 GiB file, and
// what they read of the sparse file, printed.
void shape_figures(const open_file& random_file, const open_file& sparse, int repetitions)
{
    const byte_pattern mask = parse_hex_pattern(absent_mask);
    const byte_pattern common = byte_pattern::exact(std::vector<std::uint8_t>{common_byte});
    std::vector<double> compile_ms;
    const auto compiled = [&](const std::string& text) {
        const double before = wall_seconds();
        byte_expression expression(text, true);
        compile_ms.push_back((wall_seconds() - before) * 1e3);
        return expression;
    };
    const byte_expression literal = compiled(literal_led.text);
    const byte_expression classes = compiled(class_heavy.text);
    // A long bounded repeat: what the engine's compile costs grows with it.
    (void)compiled("a.{10000}b");
    print_figure("compile_literal_ms", compile_ms[0], 3);
    print_figure("compile_class_ms", compile_ms[1], 3);
    print_figure("compile_long_ms", compile_ms[2], 3);

    // Memory first, while the heap has not yet grown for another buffer.
    find_all_result listed;
    print_figure("find_all_rss_growth_kib", peak_rss_growth_kib([&] { listed = list_all(random_file, common); }));
    print_figure("find_all_matches", static_cast<std::int64_t>(listed.matches.size()));
    print_figure("find_all_limit_reached", listed.limit_reached ? 1 : 0);
    print_figure("find_all_bytes_read", listed.bytes_read);
    listed = {};

    const auto search = [](const open_file& file, const auto& target, search_direction direction) {
        return [&file, &target, direction] {
            return measure([&] { (void)absent_search(file, target, direction); });
        };
    };
    print_fastest(
        {
            {"bare_shapes", [&] { return measure([&] { bare_reads(random_file, search_read_size); }); }},
            {"mask", search(random_file, mask, search_direction::forward)},
            {"mask_backward", search(random_file, mask, search_direction::backward)},
            {literal_led.name, search(random_file, literal, search_direction::forward)},
            {std::string(literal_led.name) + "_backward", search(random_file, literal, search_direction::backward)},
            {class_heavy.name, search(random_file, classes, search_direction::forward)},
            {std::string(class_heavy.name) + "_backward", search(random_file, classes, search_direction::backward)},
            {"rg_literal", [&] { return rg_count(literal_led.rg_text, random_file.path()); }},
            {"rg_class", [&] { return rg_count(class_heavy.rg_text, random_file.path()); }},
            {"find_all", [&] { return measure([&] { (void)list_all(random_file, common); }); }},
        },
        repetitions);

    // A stop about 50 ms into each, on the 1 GiB file.
    constexpr auto into = std::chrono::milliseconds(50);
    constexpr int runs = 5;
    print_stop("stop_mask", stop_latency(forward_search(random_file, mask), into, runs), runs);
    print_stop("stop_literal", stop_latency(forward_search(random_file, literal), into, runs), runs);
    print_stop("stop_class", stop_latency(forward_search(random_file, classes), into, runs), runs);
    const auto all_of = [&](const auto& target) {
        return [&random_file, &target](std::stop_token stop) {
            return end_of(find_all(target, find_all_request{random_file.fd(), random_file.size()}, std::move(stop)));
        };
    };
    print_stop("stop_find_all", stop_latency(all_of(common), into, runs), runs);
    print_stop("stop_find_all_expr", stop_latency(all_of(literal), into, runs), runs);

    // The sparse file: what each reads of it.
    print_figure("mask_length", static_cast<std::int64_t>(mask.length()));
    print_figure("sparse_mask_bytes_read", absent_search(sparse, mask, search_direction::forward).bytes_read);
    print_figure("sparse_mask_backward_bytes_read", absent_search(sparse, mask, search_direction::backward).bytes_read);
    print_figure("sparse_expr_bytes_read", absent_search(sparse, classes, search_direction::forward).bytes_read);
    print_figure("sparse_expr_backward_bytes_read",
                 absent_search(sparse, classes, search_direction::backward).bytes_read);
    print_figure("sparse_find_all_bytes_read", list_all(sparse, common).bytes_read);
    print_figure("sparse_find_all_expr_bytes_read", list_all(sparse, classes).bytes_read);
    print_median(
        {
            {"sparse_expr", search(sparse, classes, search_direction::forward)},
            {"sparse_expr_backward", search(sparse, classes, search_direction::backward)},
        },
        10 * repetitions, 6);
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
    shape_figures(random_file, sparse, repetitions);
    return 0;
}
