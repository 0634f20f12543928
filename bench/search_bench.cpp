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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/byte_matcher.h"
#include "core/byte_search.h"

extern char** environ;

namespace {

using namespace vantrel;

// Eight bytes absent from the random file (printable, so that grep can take them
// as an argument), and the case-insensitive text: letters only, so that every
// place of it allows two bytes.
const std::string absent_text = "Vq7#kZ2!";
const std::string folded_text = "Otvorite";
constexpr std::uint8_t absent_byte = 0xFF;

struct timing {
    double cpu = 0;
    double wall = 0;
};

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double wall_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

timing measure(const std::function<void()>& work)
{
    const double cpu = thread_cpu_seconds();
    const double wall = wall_seconds();
    work();
    return {thread_cpu_seconds() - cpu, wall_seconds() - wall};
}

double fastest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "vantrel_search_bench: %s\n", what.c_str());
    std::exit(1);
}

class open_file {
public:
    explicit open_file(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0)
            fail("cannot open " + path);
        struct stat st {};
        ::fstat(fd_, &st);
        size_ = st.st_size;
    }
    ~open_file() { ::close(fd_); }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::int64_t size() const { return size_; }

private:
    int fd_;
    std::int64_t size_ = 0;
};

// The floor of reading: the reads a forward search makes over a dense file (of
// search_read_size, into one buffer), and nothing else.
void bare_reads(const open_file& file)
{
    std::vector<std::uint8_t> buffer(search_read_size);
    for (std::int64_t at = 0; at < file.size();) {
        const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), at);
        if (got <= 0)
            fail("bare read failed");
        at += got;
    }
}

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
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double wall = wall_seconds();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "env", &actions, nullptr, argv.data(), environ) != 0)
        fail("cannot start grep");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        fail("lost grep");
    const double elapsed = wall_seconds() - wall;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
        fail("grep found the pattern or failed");
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), elapsed};
}

std::int64_t resident_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    }
    return -1;
}

// The most resident memory a search over `file` adds: VmRSS sampled every
// millisecond on a second thread, less VmRSS before the search. Run before any
// other figure, while the heap has not yet grown for another buffer.
std::int64_t search_rss_growth_kib(const open_file& file, const byte_pattern& pattern)
{
    const std::int64_t before = resident_kib();
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> most{before};
    std::thread sampler([&] {
        while (!done) {
            most = std::max(most.load(), resident_kib());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    (void)absent_search(file, pattern, search_direction::forward);
    most = std::max(most.load(), resident_kib());
    done = true;
    sampler.join();
    return most - before;
}

// The data of a sparse file in bytes, and the edges between its data and holes.
struct extents {
    std::int64_t data = 0;
    int edges = 0;
};

extents extents_of(const open_file& file)
{
    extents e;
    for (std::int64_t at = 0; at < file.size();) {
        const off_t data = ::lseek(file.fd(), at, SEEK_DATA);
        if (data < 0)
            break;
        const off_t hole = std::min<std::int64_t>(::lseek(file.fd(), data, SEEK_HOLE), file.size());
        e.data += hole - data;
        e.edges += (data > 0 ? 1 : 0) + (hole < file.size() ? 1 : 0);
        at = hole;
    }
    return e;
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
    std::printf("longest_pattern_bytes=%zu\n", text.size());
    std::printf("setup_pattern_ms=%.3f\nsetup_matcher_ms=%.3f\n", median(pattern_ms), median(matcher_ms));

    const byte_pattern longest = byte_pattern::ignoring_case(text, code_page::windows_1252);
    const stop_figures at_setup = stop_latency(random_file, longest, std::chrono::milliseconds(0), 11);
    std::printf("stop_setup_most_ms=%.3f\nstop_setup_median_ms=%.3f\nstop_setup_runs=11\n"
                "stop_setup_cancelled=%d\nstop_setup_before_reads=%d\n",
                at_setup.most_ms, at_setup.median_ms, at_setup.cancelled, at_setup.before_reads);
    const stop_figures in_scan = stop_latency(near, longest, std::chrono::milliseconds(300), 3);
    std::printf("stop_near_most_ms=%.3f\nstop_near_median_ms=%.3f\nstop_near_runs=3\nstop_near_cancelled=%d\n",
                in_scan.most_ms, in_scan.median_ms, in_scan.cancelled);
}

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback = "")
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    }
    if (fallback.empty())
        fail("usage: vantrel_search_bench --random=PATH --sparse=PATH --dense=PATH --near=PATH [--repetitions=N]");
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string random_path = option(argc, argv, "random");
    const open_file random_file(random_path);
    const open_file sparse(option(argc, argv, "sparse"));
    const open_file dense(option(argc, argv, "dense"));
    const open_file near(option(argc, argv, "near"));
    const int repetitions = std::max(1, std::atoi(option(argc, argv, "repetitions", "5").c_str()));

    const auto text_bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const byte_pattern exact = byte_pattern::exact(text_bytes(absent_text));
    const byte_pattern one_byte = byte_pattern::exact(std::vector<std::uint8_t>{absent_byte});
    const byte_pattern folded = byte_pattern::ignoring_case(text_bytes(folded_text), code_page::windows_1252);

    std::printf("rss_growth_kib=%lld\n", static_cast<long long>(search_rss_growth_kib(random_file, exact)));
    bare_reads(random_file);  // the file in the page cache, whatever ran before

    // On the 1 GiB file.
    std::map<std::string, std::function<timing()>> runs = {
        {"bare", [&] { return measure([&] { bare_reads(random_file); }); }},
        {"grep", [&] { return grep_count(absent_text, random_path); }},
        {"grep_i", [&] { return grep_count(folded_text, random_path, true); }},
        {"exact", [&] { return measure([&] { (void)absent_search(random_file, exact, search_direction::forward); }); }},
        {"one_byte",
         [&] { return measure([&] { (void)absent_search(random_file, one_byte, search_direction::forward); }); }},
        {"folded",
         [&] { return measure([&] { (void)absent_search(random_file, folded, search_direction::forward); }); }},
        {"exact_backward",
         [&] { return measure([&] { (void)absent_search(random_file, exact, search_direction::backward); }); }},
        {"one_byte_backward",
         [&] { return measure([&] { (void)absent_search(random_file, one_byte, search_direction::backward); }); }},
        {"folded_backward",
         [&] { return measure([&] { (void)absent_search(random_file, folded, search_direction::backward); }); }},
    };
    std::map<std::string, std::vector<double>> cpu;
    std::map<std::string, std::vector<double>> wall;
    for (int r = 0; r < repetitions; ++r) {
        for (const auto& [name, run] : runs) {
            const timing t = run();
            cpu[name].push_back(t.cpu);
            wall[name].push_back(t.wall);
        }
    }
    for (const auto& [name, run] : runs)
        std::printf("%s_cpu_s=%.4f\n%s_wall_s=%.4f\n", name.c_str(), fastest(cpu[name]), name.c_str(),
                    fastest(wall[name]));

    // The sparse file against the dense one: short searches, so many of them.
    const extents sparse_extents = extents_of(sparse);
    std::printf("pattern_length=%zu\n", exact.length());
    std::printf("sparse_size=%lld\nsparse_data_bytes=%lld\nsparse_hole_edges=%d\n",
                static_cast<long long>(sparse.size()), static_cast<long long>(sparse_extents.data),
                sparse_extents.edges);
    std::printf("sparse_bytes_read=%lld\nsparse_backward_bytes_read=%lld\n",
                static_cast<long long>(absent_search(sparse, exact, search_direction::forward).bytes_read),
                static_cast<long long>(absent_search(sparse, exact, search_direction::backward).bytes_read));
    std::printf("dense_size=%lld\n", static_cast<long long>(dense.size()));
    const int short_runs = 50 * repetitions;
    std::map<std::string, std::vector<double>> short_cpu;
    std::map<std::string, std::vector<double>> short_wall;
    for (int r = 0; r < short_runs; ++r) {
        for (const auto& [name, file, direction] : {std::tuple{"sparse", &sparse, search_direction::forward},
                                                    std::tuple{"dense", &dense, search_direction::forward},
                                                    std::tuple{"sparse_backward", &sparse, search_direction::backward},
                                                    std::tuple{"dense_backward", &dense, search_direction::backward}}) {
            const timing t = measure([&] { (void)absent_search(*file, exact, direction); });
            short_cpu[name].push_back(t.cpu);
            short_wall[name].push_back(t.wall);
        }
    }
    for (const auto& [name, values] : short_cpu)
        std::printf("%s_cpu_s=%.6f\n%s_wall_s=%.6f\n", name.c_str(), median(values), name.c_str(),
                    median(short_wall[name]));

    longest_pattern_figures(random_file, near);
    return 0;
}
