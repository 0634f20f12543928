#pragma once
// What the core's benchmark programs measure with: CPU and wall clocks, the
// fastest and the median of repeated runs, a timed run of another program, the
// resident memory a piece of work adds, the layout of a sparse file, the command
// line, and the "name=value" lines the report modules read. Plain C++20 and
// POSIX, no Qt. A benchmark that cannot go on has no figures worth keeping, so
// the helpers end the program (fail) rather than throw.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::bench {

// What one run cost, in seconds: CPU time (the measuring thread's, or a child
// process's user and system time) and elapsed time.
struct timing {
    double cpu = 0;
    double wall = 0;
};

// A run to be measured again and again, which answers with what it cost.
using timed_run = std::function<timing()>;

// The calling thread's CPU time so far (user and system), in seconds.
[[nodiscard]] double thread_cpu_seconds();

// The process's CPU time so far, all its threads' (user and system), in seconds:
// the cost of work that hands itself from thread to thread.
[[nodiscard]] double process_cpu_seconds();

// A steady clock in seconds; only the difference of two readings means anything.
[[nodiscard]] double wall_seconds();

// The bytes `work` reads by the kernel's count (rchar of /proc/self/io: every
// read(2) and pread(2) of the process, from the page cache or the disk), less
// what reading that count itself adds. Nothing else in the process may read
// meanwhile.
[[nodiscard]] std::int64_t kernel_read_bytes(const std::function<void()>& work);

// Runs `work` once on this thread and returns what it cost.
[[nodiscard]] timing measure(const std::function<void()>& work);

// The smallest of `values`, which must not be empty: on a shared machine
// another program's work only ever adds time.
[[nodiscard]] double fastest(const std::vector<double>& values);

// The median of `values`, which must not be empty; of an even count, the mean of
// the middle two.
[[nodiscard]] double median(std::vector<double> values);

// Ends the program with status 1 after "PROGRAM: what" on standard error,
// PROGRAM being the name it was started by.
[[noreturn]] void fail(const std::string& what);

// The program's --NAME=VALUE arguments.
class command_line {
public:
    // `usage` is the synopsis a missing argument ends the program with, as
    // "usage: " followed by it.
    command_line(int argc, char** argv, std::string usage);

    // The value of the first --NAME= argument, which may be empty; ends the
    // program with the usage when there is none.
    [[nodiscard]] std::string text(const std::string& name) const;

    // The first --NAME= argument as a count of at least 1 (text that is not a
    // number counts as 0, so as 1); `fallback`, or 1 if it is smaller, when there
    // is none.
    [[nodiscard]] int count(const std::string& name, int fallback) const;

private:
    [[nodiscard]] const char* find(const std::string& name) const;

    int argc_;
    char** argv_;
    std::string usage_;
};

// A file opened for reading, closed with the holder, neither copied nor moved
// (the runs that measure it borrow it by reference). The program ends when the
// file cannot be opened.
class open_file {
public:
    explicit open_file(const std::string& path);
    ~open_file();
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int fd() const { return fd_; }
    // The size when the file was opened.
    [[nodiscard]] std::int64_t size() const { return size_; }

private:
    std::string path_;
    int fd_;
    std::int64_t size_ = 0;
};

// The floor of a long job's reading: `file` (dense) read from its start to its
// end in preads of `read_size` bytes into one buffer, and nothing else.
void bare_reads(const open_file& file, std::size_t read_size);

// Where a file holds data, as SEEK_DATA and SEEK_HOLE tell it, up to its size at
// opening. A file system that cannot tell reports the whole file as one extent.
struct data_layout {
    std::int64_t data_bytes = 0;  // the bytes of all extents of data
    int extents = 0;              // the runs of data between holes
    int hole_edges = 0;           // the places where data meets a hole inside the file
};

// The data layout of `file`, read with lseek (which moves the descriptor's offset).
[[nodiscard]] data_layout data_layout_of(const open_file& file);

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1 when it is
// missing.
[[nodiscard]] std::int64_t status_kib(const std::string& field);

// The most resident memory `work` adds: VmRSS sampled every millisecond on a
// second thread while it runs, less VmRSS before it. Work that lasts a
// millisecond or two may finish between samples: measure it with
// peak_rss_growth_kib instead.
[[nodiscard]] std::int64_t sampled_rss_growth_kib(const std::function<void()>& work);

// The most resident memory `work` adds: the peak of VmRSS while it runs (VmHWM,
// first reset to the resident memory of the moment through /proc/self/clear_refs),
// less VmRSS before it. Ends the program when the peak cannot be reset.
[[nodiscard]] std::int64_t peak_rss_growth_kib(const std::function<void()>& work);

// Runs `args` (the first word looked up on PATH) with its standard output thrown
// away and waits for it: the child's CPU time (user and system) and the wall
// time. Ends the program with "cannot start NAME" or "lost NAME" (NAME being
// `name`) when it cannot start or be waited for, and with `failure` when it ends
// other than with exit status `expected_status`.
[[nodiscard]] timing time_command(std::vector<std::string> args, int expected_status, const std::string& name,
                                  const std::string& failure);

// Runs `args` as time_command does (exit status 0 expected) and counts the lines
// of its standard output.
[[nodiscard]] std::int64_t output_lines(std::vector<std::string> args, const std::string& name);

// Prints "NAME=VALUE" on a line of its own, the form the report modules read.
void print_figure(const std::string& name, std::int64_t value);

// The same with `decimals` digits after the point.
void print_figure(const std::string& name, double value, int decimals);

// Runs, each with the name its figures are printed under. The names must differ.
using named_runs = std::vector<std::pair<std::string, timed_run>>;

// Runs each of `runs` `repetitions` times in turn, in the order given, and
// prints each one's fastest CPU and wall time as NAME_cpu_s and NAME_wall_s with
// four decimals, in name order; flushes standard output after them.
void print_fastest(const named_runs& runs, int repetitions);

// Runs each of `runs` `rounds` times in turn, in the order given, and prints
// each one's median CPU and wall time as NAME_cpu_s and NAME_wall_s with
// `decimals` decimals, in name order.
void print_median(const named_runs& runs, int rounds, int decimals);

}  // namespace vantrel::bench
