// Figures for the copy of a selection and for the checksums (core only, no Qt):
// what they cost against the tools that do the same (xxd, sha256sum, xxhsum) and
// against the bare reads, what they read of sparse files and the memory they add.
// scripts/bench.sh makes the files and passes them; bench/checksum_report.py reads
// the lines this prints ("name=value", one a line).
//
//   vantrel_checksum_bench --random=PATH --copy=PATH --sparse=PATH --sparse8=PATH
//                          --dense=PATH [--repetitions=N]
//
// --random   1 GiB of random bytes, in the page cache
// --copy     16 MiB of random bytes (the copy limit), in the page cache
// --sparse   the 100 GiB sparse file (data at both ends, a hole between)
// --sparse8  an 8 GiB sparse file laid out the same way
// --dense    2 MiB of random bytes, the yardstick of CRC-32 over the sparse file
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; a tool's process's), "wall" the elapsed time. Each figure counts its
// fastest repetition (the machine is shared, and another program's work only ever
// adds time); the short jobs over the sparse and dense files count their median.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "core/byte_formats.h"
#include "core/byte_range.h"
#include "core/checksums.h"

extern char** environ;

namespace {

using namespace vantrel;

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "vantrel_checksum_bench: %s\n", what.c_str());
    std::exit(1);
}

class open_file {
public:
    explicit open_file(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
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

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::int64_t size() const { return size_; }

private:
    std::string path_;
    int fd_;
    std::int64_t size_ = 0;
};

// `argv` with its output thrown away: the child's CPU time (user and system) and
// the wall time. It must end with status 0.
timing run_tool(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double wall = wall_seconds();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        fail("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        fail("lost " + args[0]);
    const double elapsed = wall_seconds() - wall;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(args[0] + " failed");
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), elapsed};
}

checksum_result sums_of(const open_file& file, checksum_choice which)
{
    const checksum_result r = compute_checksums(checksum_request{file.fd(), {0, file.size()}, which});
    if (r.cancelled)
        fail("a checksum job ended early");
    return r;
}

// The floor of CRC-32: preads of job_read_size into one buffer and crc32_z over
// each, nothing else.
void bare_crc32(const open_file& file)
{
    std::vector<std::uint8_t> buffer(job_read_size);
    uLong crc = 0;
    for (std::int64_t at = 0; at < file.size();) {
        const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), at);
        if (got <= 0)
            fail("bare read failed");
        crc = crc32_z(crc, buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    if (crc == 0xFFFFFFFF)
        std::printf("#");  // keeps the sum in use
}

// A copy of the whole file as hex with spaces: the read and the formatter.
std::size_t copy_as_hex(const open_file& file)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (read_range(file.fd(), {0, file.size()}, bytes).cancelled)
        fail("the copy's read ended early");
    return hex_with_spaces(bytes).size();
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

// The most resident memory `work` adds: VmRSS sampled every millisecond on a
// second thread, less VmRSS before it.
std::int64_t rss_growth_kib(const std::function<void()>& work)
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
    work();
    most = std::max(most.load(), resident_kib());
    done = true;
    sampler.join();
    return most - before;
}

// The data of a sparse file in bytes.
std::int64_t data_bytes_of(const open_file& file)
{
    std::int64_t data_bytes = 0;
    for (std::int64_t at = 0; at < file.size();) {
        const off_t data = ::lseek(file.fd(), at, SEEK_DATA);
        if (data < 0)
            break;
        const off_t hole = std::min<std::int64_t>(::lseek(file.fd(), data, SEEK_HOLE), file.size());
        data_bytes += hole - data;
        at = hole;
    }
    return data_bytes;
}

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback = "")
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    }
    if (fallback.empty())
        fail("usage: vantrel_checksum_bench --random=PATH --copy=PATH --sparse=PATH --sparse8=PATH --dense=PATH "
             "[--repetitions=N]");
    return fallback;
}

// Runs each named job `repetitions` times in turn and prints the fastest CPU and
// wall time of each.
void print_fastest(const std::map<std::string, std::function<timing()>>& runs, int repetitions)
{
    std::map<std::string, double> cpu;
    std::map<std::string, double> wall;
    for (int r = 0; r < repetitions; ++r) {
        for (const auto& [name, run] : runs) {
            const timing t = run();
            cpu[name] = r == 0 ? t.cpu : std::min(cpu[name], t.cpu);
            wall[name] = r == 0 ? t.wall : std::min(wall[name], t.wall);
        }
    }
    for (const auto& [name, run] : runs)
        std::printf("%s_cpu_s=%.4f\n%s_wall_s=%.4f\n", name.c_str(), cpu[name], name.c_str(), wall[name]);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const open_file random_file(option(argc, argv, "random"));
    const open_file copy_file(option(argc, argv, "copy"));
    const open_file sparse(option(argc, argv, "sparse"));
    const open_file sparse8(option(argc, argv, "sparse8"));
    const open_file dense(option(argc, argv, "dense"));
    const int repetitions = std::max(1, std::atoi(option(argc, argv, "repetitions", "5").c_str()));
    constexpr checksum_choice crc32_alone{true, false, false};
    constexpr checksum_choice sha256_alone{false, true, false};
    constexpr checksum_choice xxh3_alone{false, false, true};

    // First, while the heap has not yet grown for another figure: all three sums of
    // the whole 100 GiB sparse file (SHA-256 and XXH3 hash its 100 GiB of zeros).
    timing all_sparse;
    std::int64_t all_sparse_read = 0;
    const std::int64_t growth = rss_growth_kib([&] {
        all_sparse = measure([&] { all_sparse_read = sums_of(sparse, {true, true, true}).bytes_read; });
    });
    std::printf("rss_growth_kib=%lld\n", static_cast<long long>(growth));
    std::printf("sparse_all_cpu_s=%.4f\nsparse_all_wall_s=%.4f\n", all_sparse.cpu, all_sparse.wall);
    std::printf("sparse_all_bytes_read=%lld\n", static_cast<long long>(all_sparse_read));

    // The copy of 16 MiB as hex, against xxd -p; and each form alone on the same bytes.
    std::printf("copy_size=%lld\n", static_cast<long long>(copy_file.size()));
    std::vector<std::uint8_t> copy_bytes(static_cast<std::size_t>(copy_file.size()));
    (void)read_range(copy_file.fd(), {0, copy_file.size()}, copy_bytes);
    static const std::array<char32_t, 256> latin1 = [] {
        std::array<char32_t, 256> page{};
        for (std::size_t b = 0; b < page.size(); ++b)
            page[b] = static_cast<char32_t>(b);
        return page;
    }();
    const auto form = [&](std::string (*format)(std::span<const std::uint8_t>)) {
        return [&copy_bytes, format] { return measure([&] { (void)format(copy_bytes).size(); }); };
    };
    print_fastest(
        {
            {"copy_hex", [&] { return measure([&] { (void)copy_as_hex(copy_file); }); }},
            {"xxd", [&] { return run_tool({"xxd", "-p", copy_file.path()}); }},
            {"form_hex_with_spaces", form(hex_with_spaces)},
            {"form_hex_joined", form(hex_joined)},
            {"form_c_array", form(c_array)},
            {"form_python_bytes", form(python_bytes)},
            {"form_base64", form(base64)},
            {"form_utf8_text", form(utf8_text)},
            {"form_code_page_text",
             [&] { return measure([&] { (void)code_page_text(copy_bytes, latin1).size(); }); }},
        },
        repetitions);

    // 1 GiB in the page cache: each sum alone against its tool, CRC-32 against the
    // bare reads and crc32_z.
    bare_crc32(random_file);
    std::printf("random_size=%lld\n", static_cast<long long>(random_file.size()));
    print_fastest(
        {
            {"crc32", [&] { return measure([&] { (void)sums_of(random_file, crc32_alone); }); }},
            {"bare_crc32", [&] { return measure([&] { bare_crc32(random_file); }); }},
            {"sha256", [&] { return measure([&] { (void)sums_of(random_file, sha256_alone); }); }},
            {"sha256sum", [&] { return run_tool({"sha256sum", random_file.path()}); }},
            {"xxh3", [&] { return measure([&] { (void)sums_of(random_file, xxh3_alone); }); }},
            {"xxhsum", [&] { return run_tool({"xxhsum", "-H3", random_file.path()}); }},
            {"all_three", [&] { return measure([&] { (void)sums_of(random_file, {true, true, true}); }); }},
        },
        repetitions);

    // The sparse files: what each sum reads of them, and what it costs.
    std::printf("sparse_size=%lld\nsparse_data_bytes=%lld\n", static_cast<long long>(sparse.size()),
                static_cast<long long>(data_bytes_of(sparse)));
    std::printf("sparse8_size=%lld\nsparse8_data_bytes=%lld\n", static_cast<long long>(sparse8.size()),
                static_cast<long long>(data_bytes_of(sparse8)));
    std::printf("dense_size=%lld\n", static_cast<long long>(dense.size()));
    std::printf("sparse_crc32_bytes_read=%lld\n", static_cast<long long>(sums_of(sparse, crc32_alone).bytes_read));
    std::printf("sparse8_xxh3_bytes_read=%lld\nsparse8_sha256_bytes_read=%lld\n",
                static_cast<long long>(sums_of(sparse8, xxh3_alone).bytes_read),
                static_cast<long long>(sums_of(sparse8, sha256_alone).bytes_read));
    std::map<std::string, std::vector<double>> short_cpu;
    std::map<std::string, std::vector<double>> short_wall;
    for (int r = 0; r < 50 * repetitions; ++r) {
        for (const auto& [name, file] : {std::pair{"sparse_crc32", &sparse}, std::pair{"dense_crc32", &dense}}) {
            const timing t = measure([&] { (void)sums_of(*file, crc32_alone); });
            short_cpu[name].push_back(t.cpu);
            short_wall[name].push_back(t.wall);
        }
    }
    for (const auto& [name, values] : short_cpu)
        std::printf("%s_cpu_s=%.6f\n%s_wall_s=%.6f\n", name.c_str(), median(values), name.c_str(),
                    median(short_wall[name]));
    // sha256sum takes some 30 s over 8 GiB: two rounds at most.
    print_fastest(
        {
            {"sparse8_xxh3", [&] { return measure([&] { (void)sums_of(sparse8, xxh3_alone); }); }},
            {"sparse8_xxhsum", [&] { return run_tool({"xxhsum", "-H3", sparse8.path()}); }},
            {"sparse8_sha256", [&] { return measure([&] { (void)sums_of(sparse8, sha256_alone); }); }},
            {"sparse8_sha256sum", [&] { return run_tool({"sha256sum", sparse8.path()}); }},
        },
        std::min(repetitions, 2));
    return 0;
}
