// Figures for the comparison of two files (core only, no Qt): "next difference"
// over two identical 1 GiB files against the floor of reading and comparing the
// same bytes and against cmp, a difference at 512 MiB, the summary's count of two
// files that differ in every other byte and the memory it adds, and what the scan
// reads of two sparse files. It writes the files it reads in the folder it is
// given (2 GiB and a few MiB; scripts/bench.sh checks the room first) and removes
// them. bench/compare_report.py reads the lines it prints ("name=value", one a
// line).
//
//   vantrel_compare_bench --work=DIR [--repetitions=N]
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; cmp's process's), "wall" the elapsed time. A pass over the 1 GiB files
// counts its fastest repetition: the machine is shared, and another program's
// work only ever adds time. The runs and their yardsticks take turns within each
// repetition. The short scans of the sparse and dense pairs count their median.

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
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_compare.h"

extern char** environ;

namespace {

using namespace vantrel;

constexpr std::int64_t MiB = 1 << 20;
constexpr std::int64_t GiB = 1024 * MiB;
constexpr std::int64_t large_size = GiB;
constexpr std::int64_t difference_at = 512 * MiB;
// The sparse pair: 16 extents of 64 KiB (1 MiB of data), one every 6.25 GiB of
// 100 GiB, the last one followed by a hole; B's last data byte differs.
constexpr std::int64_t sparse_size = 100 * GiB;
constexpr std::int64_t sparse_extent = 64 * 1024;
constexpr int sparse_extents = 16;
constexpr std::int64_t sparse_step = sparse_size / sparse_extents;
constexpr std::int64_t sparse_last_data_byte = (sparse_extents - 1) * sparse_step + sparse_extent - 1;
constexpr std::int64_t dense_size = 2 * MiB;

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
    std::fprintf(stderr, "vantrel_compare_bench: %s\n", what.c_str());
    std::exit(1);
}

// A block of memory of its own (mapped, not from the heap), so that writing the
// files leaves malloc as it was for the memory figure.
class mapped_block {
public:
    explicit mapped_block(std::size_t size)
        : size_(size), data_(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
        if (data_ == MAP_FAILED)
            fail("cannot map a buffer");
    }
    ~mapped_block() { ::munmap(data_, size_); }
    mapped_block(const mapped_block&) = delete;
    mapped_block& operator=(const mapped_block&) = delete;

    [[nodiscard]] std::uint8_t* data() const { return static_cast<std::uint8_t*>(data_); }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    std::size_t size_;
    void* data_;
};

// Pseudo-random bytes (splitmix64): the same seed gives the same bytes.
class random_bytes {
public:
    explicit random_bytes(std::uint64_t seed) : state_(seed) {}

    void fill(std::uint8_t* out, std::size_t size)
    {
        for (std::size_t i = 0; i < size; i += 8) {
            std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            z ^= z >> 31;
            std::memcpy(out + i, &z, std::min<std::size_t>(8, size - i));
        }
    }

private:
    std::uint64_t state_;
};

void write_at(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n <= 0)
            fail("write failed");
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

int create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot create " + path);
    return fd;
}

// Writes `size` pseudo-random bytes to `path`, each block passed through `edit`
// (given the block's offset) first; flushed to the disk, so that no write-back
// runs during the figures.
void write_random_file(const std::string& path, std::int64_t size,
                       const std::function<void(std::uint8_t*, std::size_t, std::int64_t)>& edit = {})
{
    const int fd = create(path);
    mapped_block block(job_read_size);
    random_bytes random(42);
    for (std::int64_t at = 0; at < size; at += static_cast<std::int64_t>(block.size())) {
        const auto n =
            static_cast<std::size_t>(std::min<std::int64_t>(size - at, static_cast<std::int64_t>(block.size())));
        random.fill(block.data(), n);
        if (edit)
            edit(block.data(), n, at);
        write_at(fd, block.data(), n, at);
    }
    ::fdatasync(fd);
    ::close(fd);
}

// Flips the byte of `path` at `offset`.
void flip_byte(const std::string& path, std::int64_t offset)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    std::uint8_t byte = 0;
    if (fd < 0 || ::pread(fd, &byte, 1, offset) != 1)
        fail("cannot read back " + path);
    byte ^= 0xFF;
    write_at(fd, &byte, 1, offset);
    ::fdatasync(fd);
    ::close(fd);
}

// The sparse file: its extents of pseudo-random bytes, the last data byte flipped
// where `differ` is set.
void write_sparse_file(const std::string& path, bool differ)
{
    const int fd = create(path);
    if (::ftruncate(fd, sparse_size) != 0)
        fail("cannot size " + path);
    std::vector<std::uint8_t> extent(sparse_extent);
    random_bytes random(7);
    for (int k = 0; k < sparse_extents; ++k) {
        random.fill(extent.data(), extent.size());
        if (differ && k == sparse_extents - 1)
            extent.back() ^= 0xFF;
        write_at(fd, extent.data(), extent.size(), k * sparse_step);
    }
    ::fdatasync(fd);
    ::close(fd);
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

compared_files pair_of(const open_file& a, const open_file& b)
{
    return {a.fd(), a.size(), b.fd(), b.size()};
}

// The floor: preads of both files in blocks of job_read_size into two buffers,
// compared with memcmp, up to the first block that differs. Returns where that
// block starts, or -1.
std::int64_t bare_loop(const open_file& a, const open_file& b)
{
    std::vector<std::uint8_t> in_a(job_read_size);
    std::vector<std::uint8_t> in_b(job_read_size);
    for (std::int64_t at = 0; at < a.size(); at += static_cast<std::int64_t>(job_read_size)) {
        const ssize_t got_a = ::pread(a.fd(), in_a.data(), in_a.size(), at);
        const ssize_t got_b = ::pread(b.fd(), in_b.data(), in_b.size(), at);
        if (got_a <= 0 || got_a != got_b)
            fail("bare read failed");
        if (std::memcmp(in_a.data(), in_b.data(), static_cast<std::size_t>(got_a)) != 0)
            return at;
    }
    return -1;
}

difference_result next_difference(const open_file& a, const open_file& b)
{
    return find_difference({pair_of(a, b), 0, search_direction::forward});
}

// `cmp A B`: the child's CPU time (user and system) and the wall time. The files
// must be equal.
timing cmp_files(const std::string& a, const std::string& b)
{
    std::vector<std::string> args = {"cmp", a, b};
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const double wall = wall_seconds();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cmp", nullptr, nullptr, argv.data(), environ) != 0)
        fail("cannot start cmp");
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        fail("lost cmp");
    const double elapsed = wall_seconds() - wall;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("cmp found a difference or failed");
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

// The most resident memory `work` adds: VmRSS sampled every millisecond on a
// second thread, less VmRSS before.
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

// The data of a sparse file in bytes, and its extents of data.
struct extents {
    std::int64_t data = 0;
    int count = 0;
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
        ++e.count;
        at = hole;
    }
    return e;
}

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback = "")
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    }
    if (fallback.empty())
        fail("usage: vantrel_compare_bench --work=DIR [--repetitions=N]");
    return fallback;
}

// Runs each of `runs` `repetitions` times in turn; prints each one's fastest
// CPU and wall time as NAME_cpu_s and NAME_wall_s.
void print_fastest(const std::map<std::string, std::function<timing()>>& runs, int repetitions)
{
    std::map<std::string, timing> best;
    for (int r = 0; r < repetitions; ++r) {
        for (const auto& [name, run] : runs) {
            const timing t = run();
            const auto it = best.find(name);
            if (it == best.end()) {
                best[name] = t;
            } else {
                it->second.cpu = std::min(it->second.cpu, t.cpu);
                it->second.wall = std::min(it->second.wall, t.wall);
            }
        }
    }
    for (const auto& [name, t] : best)
        std::printf("%s_cpu_s=%.4f\n%s_wall_s=%.4f\n", name.c_str(), t.cpu, name.c_str(), t.wall);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string work = option(argc, argv, "work");
    const int repetitions = std::max(1, std::atoi(option(argc, argv, "repetitions", "5").c_str()));
    const std::string path_a = work + "/compare-a";
    const std::string path_b = work + "/compare-b";

    // Every other byte of B differs from A's.
    write_random_file(path_a, large_size);
    write_random_file(path_b, large_size, [](std::uint8_t* block, std::size_t n, std::int64_t) {
        for (std::size_t i = 1; i < n; i += 2)
            block[i] ^= 0xFF;
    });
    {
        const open_file a(path_a);
        const open_file b(path_b);
        (void)bare_loop(a, b);  // both files in the page cache
        compare_summary counted;
        std::printf("count_rss_growth_kib=%lld\n",
                    static_cast<long long>(rss_growth_kib([&] { counted = summarize_comparison({pair_of(a, b)}); })));
        if (counted.differing_bytes != large_size / 2 || counted.differing_runs != large_size / 2)
            fail("the count of the pair that differs in every other byte is wrong");
        std::printf("count_differing_bytes=%lld\ncount_differing_runs=%lld\n",
                    static_cast<long long>(counted.differing_bytes), static_cast<long long>(counted.differing_runs));
        print_fastest({{"count", [&] { return measure([&] { (void)summarize_comparison({pair_of(a, b)}); }); }}},
                      repetitions);
    }

    // Identical files: "next difference" over the whole pair.
    write_random_file(path_b, large_size);
    {
        const open_file a(path_a);
        const open_file b(path_b);
        (void)bare_loop(a, b);
        print_fastest(
            {
                {"bare",
                 [&] {
                     return measure([&] {
                         if (bare_loop(a, b) >= 0)
                             fail("the identical files differ");
                     });
                 }},
                {"scan",
                 [&] {
                     return measure([&] {
                         if (next_difference(a, b).end != compare_end::not_found)
                             fail("the identical files differ");
                     });
                 }},
                {"cmp", [&] { return cmp_files(path_a, path_b); }},
            },
            repetitions);
    }

    // One byte differs, at 512 MiB.
    flip_byte(path_b, difference_at);
    {
        const open_file a(path_a);
        const open_file b(path_b);
        (void)bare_loop(a, b);
        print_fastest({{"bare_to_difference",
                        [&] {
                            return measure([&] {
                                if (bare_loop(a, b) != difference_at)
                                    fail("the bare loop missed the difference");
                            });
                        }},
                       {"scan_to_difference",
                        [&] {
                            return measure([&] {
                                const difference_result r = next_difference(a, b);
                                if (r.end != compare_end::found || r.offset != difference_at)
                                    fail("the scan missed the difference");
                            });
                        }}},
                      repetitions);
    }
    std::printf("difference_at=%lld\n", static_cast<long long>(difference_at));
    ::unlink(path_a.c_str());
    ::unlink(path_b.c_str());

    // The sparse pair against a dense pair of 2 MiB that differs in its last byte.
    const std::string sparse_a = work + "/compare-sparse-a";
    const std::string sparse_b = work + "/compare-sparse-b";
    const std::string dense_a = work + "/compare-dense-a";
    const std::string dense_b = work + "/compare-dense-b";
    write_sparse_file(sparse_a, false);
    write_sparse_file(sparse_b, true);
    write_random_file(dense_a, dense_size);
    write_random_file(dense_b, dense_size, [](std::uint8_t* block, std::size_t n, std::int64_t at) {
        if (at + static_cast<std::int64_t>(n) == dense_size)
            block[n - 1] ^= 0xFF;
    });
    {
        const open_file sa(sparse_a);
        const open_file sb(sparse_b);
        const open_file da(dense_a);
        const open_file db(dense_b);
        const extents e = extents_of(sa);
        std::printf("sparse_size=%lld\nsparse_data_bytes=%lld\nsparse_extents=%d\n", static_cast<long long>(sa.size()),
                    static_cast<long long>(e.data), e.count);
        const difference_result first = next_difference(sa, sb);
        if (first.end != compare_end::found || first.offset != sparse_last_data_byte)
            fail("the scan of the sparse pair missed its difference");
        std::printf("sparse_bytes_read_a=%lld\nsparse_bytes_read_b=%lld\n", static_cast<long long>(first.bytes_read_a),
                    static_cast<long long>(first.bytes_read_b));
        std::map<std::string, std::vector<double>> cpu;
        std::map<std::string, std::vector<double>> wall;
        for (int r = 0; r < 50 * repetitions; ++r) {
            for (const auto& [name, a, b, expected] : {std::tuple{"sparse", &sa, &sb, sparse_last_data_byte},
                                                       std::tuple{"dense", &da, &db, dense_size - 1}}) {
                const timing t = measure([&] {
                    if (next_difference(*a, *b).offset != expected)
                        fail("a short scan missed its difference");
                });
                cpu[name].push_back(t.cpu);
                wall[name].push_back(t.wall);
            }
        }
        for (const auto& [name, values] : cpu)
            std::printf("%s_cpu_s=%.6f\n%s_wall_s=%.6f\n", name.c_str(), median(values), name.c_str(),
                        median(wall[name]));
    }
    for (const std::string& path : {sparse_a, sparse_b, dense_a, dense_b})
        ::unlink(path.c_str());
    return 0;
}
