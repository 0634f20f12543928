// Figures for the file map (core only, no Qt): what the first picture and the
// refinement cost on a dense 1 GiB file and on the 100 GiB sparse file, the
// refinement against the floor of the same reads with a plain histogram, what
// the jobs read of the sparse file, and the memory a map adds. scripts/bench.sh
// makes the files and passes them; bench/map_report.py reads the lines this
// prints ("name=value", one a line).
//
//   vantrel_map_bench --dense=PATH --sparse=PATH [--bins=N] [--repetitions=N]
//
// --dense   1 GiB of random bytes, in the page cache
// --sparse  the 100 GiB sparse file (data at both ends, a hole between)
// --bins    the bins of each map (1024: a strip of 1,024 rows)
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system), "wall" the elapsed time. A pass over the 1 GiB file counts its fastest
// repetition: the machine is shared, and another program's work only ever adds
// time. The refinement and its yardstick run in turn within each repetition. The
// first pictures count their median.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_map.h"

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
    std::fprintf(stderr, "vantrel_map_bench: %s\n", what.c_str());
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

// The map a window keeps: one summary per bin, filled by either job.
class map_of {
public:
    explicit map_of(const map_bins& bins) : summaries_(static_cast<std::size_t>(bins.count())) {}

    [[nodiscard]] bin_report report()
    {
        return [this](int bin, const bin_summary& s) { summaries_[static_cast<std::size_t>(bin)] = s; };
    }
    [[nodiscard]] const std::vector<bin_summary>& summaries() const { return summaries_; }

private:
    std::vector<bin_summary> summaries_;
};

map_result sample(const open_file& file, const map_bins& bins)
{
    map_of map(bins);
    const map_result r = sample_file_map(file.fd(), bins, map.report());
    if (r.cancelled)
        fail("the first picture was cancelled");
    return r;
}

map_result refine(const open_file& file, const map_bins& bins)
{
    map_of map(bins);
    const map_result r = refine_file_map(file.fd(), bins, map.report());
    if (r.cancelled)
        fail("the refinement was cancelled");
    return r;
}

// The yardstick: the refinement's preads over a dense file (job_read_size into
// one buffer) with a plain four-table histogram of each, and nothing else.
std::uint64_t reference_pass(const open_file& file)
{
    std::vector<std::uint8_t> buffer(job_read_size);
    std::array<std::array<std::uint64_t, 256>, 4> tables{};
    for (std::int64_t at = 0; at < file.size();) {
        const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), at);
        if (got <= 0)
            fail("reference read failed");
        const std::uint8_t* p = buffer.data();
        const auto n = static_cast<std::size_t>(got);
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            ++tables[0][p[i]];
            ++tables[1][p[i + 1]];
            ++tables[2][p[i + 2]];
            ++tables[3][p[i + 3]];
        }
        for (; i < n; ++i)
            ++tables[0][p[i]];
        at += got;
    }
    std::uint64_t total = 0;
    for (const auto& table : tables)
        for (const std::uint64_t c : table)
            total += c;
    return total;
}

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
std::int64_t status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1);
    }
    return -1;
}

// The most resident memory `work` adds: the peak of VmRSS while it runs (VmHWM,
// reset to the resident memory of the moment first), less VmRSS before it. A
// peak, not a sample: a map of a sparse file is built in a millisecond or two.
std::int64_t rss_growth_kib(const std::function<void()>& work)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        if (!reset.flush())
            fail("cannot reset the peak of resident memory (/proc/self/clear_refs)");
    }
    const std::int64_t before = status_kib("VmRSS");
    work();
    return status_kib("VmHWM") - before;
}

// The data of a sparse file in bytes.
std::int64_t data_bytes_of(const open_file& file)
{
    std::int64_t data = 0;
    for (std::int64_t at = 0; at < file.size();) {
        const off_t start = ::lseek(file.fd(), at, SEEK_DATA);
        if (start < 0)
            break;
        const std::int64_t end = std::min<std::int64_t>(::lseek(file.fd(), start, SEEK_HOLE), file.size());
        data += end - start;
        at = end;
    }
    return data;
}

std::string option(int argc, char** argv, const std::string& name, const std::string& fallback = "")
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    }
    if (fallback.empty())
        fail("usage: vantrel_map_bench --dense=PATH --sparse=PATH [--bins=N] [--repetitions=N]");
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    const open_file dense(option(argc, argv, "dense"));
    const open_file sparse(option(argc, argv, "sparse"));
    const int wanted = std::max(1, std::atoi(option(argc, argv, "bins", "1024").c_str()));
    const int repetitions = std::max(1, std::atoi(option(argc, argv, "repetitions", "5").c_str()));
    const map_bins dense_bins(dense.size(), wanted);
    const map_bins sparse_bins(sparse.size(), wanted);
    std::printf("bins=%d\ndense_size=%lld\nsparse_size=%lld\n", sparse_bins.count(),
                static_cast<long long>(dense.size()), static_cast<long long>(sparse.size()));

    // Memory first, while the heap has not yet grown for another buffer: the map of
    // the sparse file, both jobs, and of the dense file, whose reads fill the
    // whole buffer.
    std::printf("sparse_rss_growth_kib=%lld\n", static_cast<long long>(rss_growth_kib([&] {
                    map_of map(sparse_bins);
                    (void)sample_file_map(sparse.fd(), sparse_bins, map.report());
                    (void)refine_file_map(sparse.fd(), sparse_bins, map.report());
                })));
    std::printf("dense_rss_growth_kib=%lld\n", static_cast<long long>(rss_growth_kib([&] {
                    map_of map(dense_bins);
                    (void)refine_file_map(dense.fd(), dense_bins, map.report());
                })));

    // What the jobs read of each file.
    std::printf("sparse_data_bytes=%lld\n", static_cast<long long>(data_bytes_of(sparse)));
    std::printf("sample_sparse_bytes_read=%lld\n", static_cast<long long>(sample(sparse, sparse_bins).bytes_read));
    std::printf("refine_sparse_bytes_read=%lld\n", static_cast<long long>(refine(sparse, sparse_bins).bytes_read));
    std::printf("sample_dense_bytes_read=%lld\n", static_cast<long long>(sample(dense, dense_bins).bytes_read));
    std::printf("refine_dense_bytes_read=%lld\n", static_cast<long long>(refine(dense, dense_bins).bytes_read));

    // The first pictures: short, so many of them.
    std::vector<double> sample_cpu[2];
    std::vector<double> sample_wall[2];
    for (int r = 0; r < 4 * repetitions; ++r) {
        for (int f = 0; f < 2; ++f) {
            const timing t = measure([&] { (void)(f == 0 ? sample(dense, dense_bins) : sample(sparse, sparse_bins)); });
            sample_cpu[f].push_back(t.cpu);
            sample_wall[f].push_back(t.wall);
        }
    }
    std::printf("sample_dense_cpu_s=%.4f\nsample_dense_wall_s=%.4f\n", median(sample_cpu[0]), median(sample_wall[0]));
    std::printf("sample_sparse_cpu_s=%.4f\nsample_sparse_wall_s=%.4f\n", median(sample_cpu[1]),
                median(sample_wall[1]));

    // The refinement of 1 GiB against its yardstick, in turn.
    std::vector<double> cpu[2];
    std::vector<double> wall[2];
    std::uint64_t counted = 0;
    for (int r = 0; r < repetitions; ++r) {
        const timing reference = measure([&] { counted = reference_pass(dense); });
        const timing refined = measure([&] { (void)refine(dense, dense_bins); });
        cpu[0].push_back(reference.cpu);
        wall[0].push_back(reference.wall);
        cpu[1].push_back(refined.cpu);
        wall[1].push_back(refined.wall);
    }
    if (counted != static_cast<std::uint64_t>(dense.size()))
        fail("the reference pass did not count every byte");
    std::printf("reference_cpu_s=%.4f\nreference_wall_s=%.4f\n", fastest(cpu[0]), fastest(wall[0]));
    std::printf("refine_dense_cpu_s=%.4f\nrefine_dense_wall_s=%.4f\n", fastest(cpu[1]), fastest(wall[1]));
    const timing sparse_refine = measure([&] { (void)refine(sparse, sparse_bins); });
    std::printf("refine_sparse_cpu_s=%.4f\nrefine_sparse_wall_s=%.4f\n", sparse_refine.cpu, sparse_refine.wall);
    return 0;
}
