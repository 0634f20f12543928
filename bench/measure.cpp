/*
 * Measuring helpers shared by the bench programs: clocks for thread, process and wall time,
 * readings of /proc/self for bytes read and resident memory, a small command-line reader, an open
 * file with its size, timing and line counting of child processes, and "name=value" printing. A
 * run is timed by measure, named runs are repeated in turn by run_in_turn, and print_fastest or
 * print_median reduce each name's times to one figure. The failures it checks go through fail,
 * which prints the program's short name and exits with status 1, so callers never get an error
 * back.
 */
#include "bench/measure.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp is handed this, so each child starts with this process's environment.
extern char** environ;

namespace vantrel::bench {

namespace {

double cpu_seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds become one double: 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

double thread_cpu_seconds()
{
    return cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
}

double process_cpu_seconds()
{
    return cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double wall_seconds()
{
    // The steady clock's epoch is arbitrary, so only differences of two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// rchar of /proc/self/io: the bytes the process has read so far.
std::int64_t read_chars()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::int64_t value = 0;
    // The file is "name: value" pairs, so reading a word then a number walks it pair by pair; the
    // loop ends at rchar or when the stream fails.
    while (io >> name >> value) {
        if (name == "rchar:")
            return value;
    }
    fail("no rchar in /proc/self/io");
}

}  // namespace

std::int64_t kernel_read_bytes(const std::function<void()>& work)
{
    // Each reading of the count reads the file that holds it: two readings in a
    // row say how much one adds.
    const std::int64_t idle_before = read_chars();
    const std::int64_t idle_after = read_chars();
    const std::int64_t before = read_chars();
    work();
    const std::int64_t after = read_chars();
    // Subtracts the cost of one reading: if two idle readings differ by 300 and the readings
    // around the work by 5,300, the work read 5,000 bytes.
    return (after - before) - (idle_after - idle_before);
}

timing measure(const std::function<void()>& work)
{
    // Only the calling thread's CPU time counts; work done on other threads adds to wall time
    // alone.
    const double cpu = thread_cpu_seconds();
    const double wall = wall_seconds();
    work();
    return {thread_cpu_seconds() - cpu, wall_seconds() - wall};
}

double fastest(const std::vector<double>& values)
{
    // The values must not be empty: min_element would return end, and that is dereferenced.
    return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Taken by value so sorting leaves the caller's order alone; {3,1,2} gives 2 and {4,1,3,2}
    // gives (2+3)/2 = 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void fail(const std::string& what)
{
    // program_invocation_short_name is glibc's name of the running program without its directory.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

command_line::command_line(int argc, char** argv, std::string usage)
    : argc_(argc), argv_(argv), usage_(std::move(usage))
{}

const char* command_line::find(const std::string& name) const
{
    // Only "--name=value" matches; a bare "--name" is not found, and the first matching argument
    // wins.
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc_; ++i) {
        if (std::strncmp(argv_[i], prefix.c_str(), prefix.size()) == 0)
            return argv_[i] + prefix.size();
    }
    return nullptr;
}

std::string command_line::text(const std::string& name) const
{
    const char* value = find(name);
    if (value == nullptr)
        fail("usage: " + usage_);
    return value;
}

int command_line::count(const std::string& name, int fallback) const
{
    const char* value = find(name);
    // atoi gives 0 for text that is not a number, and the max lifts it, so "--bins=0" or
    // "--bins=-3" gives 1.
    return std::max(1, value == nullptr ? fallback : std::atoi(value));
}

// O_CLOEXEC keeps this descriptor out of the children start_child spawns.
open_file::open_file(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
    if (fd_ < 0)
        fail("cannot open " + path);
    struct stat st {};
    ::fstat(fd_, &st);
    size_ = st.st_size;
}

open_file::~open_file()
{
    ::close(fd_);
}

void bare_reads(const open_file& file, std::size_t read_size)
{
    std::vector<std::uint8_t> buffer(read_size);
    // Reads the whole file into one buffer and drops the bytes: the cost of the reads alone.
    for (std::int64_t at = 0; at < file.size();) {
        const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), at);
        if (got <= 0)
            fail("bare read failed");
        at += got;
    }
}

data_layout data_layout_of(const open_file& file)
{
    data_layout layout;
    for (std::int64_t at = 0; at < file.size();) {
        // SEEK_DATA gives the next data at or after `at`; past the last data it fails, which ends
        // the walk.
        const off_t data = ::lseek(file.fd(), at, SEEK_DATA);
        if (data < 0)
            break;
        const off_t hole = std::min<std::int64_t>(::lseek(file.fd(), data, SEEK_HOLE), file.size());
        layout.data_bytes += hole - data;
        ++layout.extents;
        // Each extent adds an edge where a hole comes before it and one where a hole follows; data
        // at both ends of a file with a hole between gives 2.
        layout.hole_edges += (data > 0 ? 1 : 0) + (hole < file.size() ? 1 : 0);
        at = hole;
    }
    return layout;
}

std::int64_t status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    const std::string key = field + ":";
    std::string line;
    while (std::getline(status, line)) {
        // rfind at 0 is a prefix test; atoll skips the spaces and stops at " kB", so the value is
        // in KiB, and -1 means the field is absent.
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + key.size());
    }
    return -1;
}

std::int64_t sampled_rss_growth_kib(const std::function<void()>& work)
{
    const std::int64_t before = status_kib("VmRSS");
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> most{before};
    // Polls every millisecond, so a peak shorter than that can be missed; the reading after the
    // work catches the level it ends at.
    std::thread sampler([&] {
        while (!done) {
            most = std::max(most.load(), status_kib("VmRSS"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    most = std::max(most.load(), status_kib("VmRSS"));
    done = true;
    sampler.join();
    return most - before;
}

std::int64_t peak_rss_growth_kib(const std::function<void()>& work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        // Writing 5 to clear_refs sets VmHWM back to the current resident size, so VmHWM after the
        // work is the peak during it.
        reset << "5";
        if (!reset.flush())
            fail("cannot reset the peak of resident memory (/proc/self/clear_refs)");
    }
    const std::int64_t before = status_kib("VmRSS");
    work();
    return status_kib("VmHWM") - before;
}

namespace {

// Starts `args` (the first word looked up on PATH) with the file actions
// `redirect` adds; its pid. Ends the program when it cannot start.
pid_t start_child(std::vector<std::string>& args, const std::function<void(posix_spawn_file_actions_t*)>& redirect,
                  const std::string& name)
{
    // argv points into the strings of `args`, which is why they are taken by reference and must
    // outlive the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    redirect(&actions);
    pid_t pid = 0;
    // posix_spawnp looks the first word up on PATH.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        fail("cannot start " + name);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

timing time_command(std::vector<std::string> args, int expected_status, const std::string& name,
                    const std::string& failure)
{
    const double wall = wall_seconds();
    const pid_t pid = start_child(
        args,
        [](posix_spawn_file_actions_t* actions) {
            // The child's standard output goes to /dev/null so that it never mixes with the
            // figures this program prints.
            posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
        },
        name);
    int status = 0;
    rusage usage{};
    // wait4 returns the child's own resource use, so the CPU figure is its user plus system time,
    // not this process's.
    if (::wait4(pid, &status, 0, &usage) != pid)
        fail("lost " + name);
    const double elapsed = wall_seconds() - wall;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected_status)
        fail(failure);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), elapsed};
}

std::int64_t output_lines(std::vector<std::string> args, const std::string& name)
{
    int out[2];
    if (::pipe(out) != 0)
        fail("cannot make a pipe for " + name);
    const pid_t pid = start_child(
        args,
        [&out](posix_spawn_file_actions_t* actions) {
            // The child writes its standard output into the pipe and closes its copy of the read
            // end.
            posix_spawn_file_actions_adddup2(actions, out[1], 1);
            posix_spawn_file_actions_addclose(actions, out[0]);
        },
        name);
    ::close(out[1]);
    // With the parent's write end closed just above, read returns 0 once the child's end is
    // closed.
    std::int64_t lines = 0;
    std::vector<char> buffer(1 << 16);
    for (ssize_t got; (got = ::read(out[0], buffer.data(), buffer.size())) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot read what " + name + " wrote");
        }
        // Counts newline characters, so a last line without one is not counted.
        lines += std::count(buffer.data(), buffer.data() + got, '\n');
    }
    ::close(out[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(name + " failed");
    return lines;
}

void print_figure(const std::string& name, std::int64_t value)
{
    std::printf("%s=%lld\n", name.c_str(), static_cast<long long>(value));
}

void print_figure(const std::string& name, double value, int decimals)
{
    // The "*" takes `decimals` as the precision: 1.23456 with 3 prints 1.235.
    std::printf("%s=%.*f\n", name.c_str(), decimals, value);
}

namespace {

// Each run's CPU and wall times by name.
struct times_by_name {
    // Ordered maps, so print_times prints the names sorted.
    std::map<std::string, std::vector<double>> cpu;
    std::map<std::string, std::vector<double>> wall;
};

// Runs each of `runs` `rounds` times in turn, in the order given.
times_by_name run_in_turn(const named_runs& runs, int rounds)
{
    times_by_name times;
    for (int r = 0; r < rounds; ++r) {
        // Within each round the runs alternate, so a slow spell of a shared machine falls on every
        // run, not on one.
        for (const auto& [name, run] : runs) {
            const timing t = run();
            times.cpu[name].push_back(t.cpu);
            times.wall[name].push_back(t.wall);
        }
    }
    return times;
}

// Prints NAME_cpu_s and NAME_wall_s for each name, in name order, each the
// figure `pick` makes of that name's times.
template <typename Pick>
void print_times(const times_by_name& times, Pick pick, int decimals)
{
    for (const auto& [name, cpu] : times.cpu) {
        print_figure(name + "_cpu_s", pick(cpu), decimals);
        print_figure(name + "_wall_s", pick(times.wall.at(name)), decimals);
    }
}

}  // namespace

void print_fastest(const named_runs& runs, int repetitions)
{
    print_times(run_in_turn(runs, repetitions), fastest, 4);
    // Pushes the lines out now, even when stdout is a pipe and thus fully buffered.
    std::fflush(stdout);
}

void print_median(const named_runs& runs, int rounds, int decimals)
{
    print_times(run_in_turn(runs, rounds), median, decimals);
}

}  // namespace vantrel::bench
