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

#include <array>
#include <cstdint>
#include <vector>

#include <unistd.h>

#include "bench/measure.h"
#include "core/file_map.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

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

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv, "vantrel_map_bench --dense=PATH --sparse=PATH [--bins=N] [--repetitions=N]");
    const open_file dense(args.text("dense"));
    const open_file sparse(args.text("sparse"));
    const int wanted = args.count("bins", 1024);
    const int repetitions = args.count("repetitions", 5);
    const map_bins dense_bins(dense.size(), wanted);
    const map_bins sparse_bins(sparse.size(), wanted);
    print_figure("bins", sparse_bins.count());
    print_figure("dense_size", dense.size());
    print_figure("sparse_size", sparse.size());

    // Memory first, while the heap has not yet grown for another buffer: the map of
    // the sparse file, both jobs, and of the dense file, whose reads fill the
    // whole buffer. A peak, not a sample: a map of a sparse file is built in a
    // millisecond or two.
    print_figure("sparse_rss_growth_kib", peak_rss_growth_kib([&] {
                     map_of map(sparse_bins);
                     (void)sample_file_map(sparse.fd(), sparse_bins, map.report());
                     (void)refine_file_map(sparse.fd(), sparse_bins, map.report());
                 }));
    print_figure("dense_rss_growth_kib", peak_rss_growth_kib([&] {
                     map_of map(dense_bins);
                     (void)refine_file_map(dense.fd(), dense_bins, map.report());
                 }));

    // What the jobs read of each file.
    print_figure("sparse_data_bytes", data_layout_of(sparse).data_bytes);
    print_figure("sample_sparse_bytes_read", sample(sparse, sparse_bins).bytes_read);
    print_figure("refine_sparse_bytes_read", refine(sparse, sparse_bins).bytes_read);
    print_figure("sample_dense_bytes_read", sample(dense, dense_bins).bytes_read);
    print_figure("refine_dense_bytes_read", refine(dense, dense_bins).bytes_read);

    // The first pictures: short, so many of them.
    print_median(
        {
            {"sample_dense", [&] { return measure([&] { (void)sample(dense, dense_bins); }); }},
            {"sample_sparse", [&] { return measure([&] { (void)sample(sparse, sparse_bins); }); }},
        },
        4 * repetitions, 4);

    // The refinement of 1 GiB against its yardstick, in turn.
    print_fastest(
        {
            {"reference",
             [&] {
                 std::uint64_t counted = 0;
                 const timing t = measure([&] { counted = reference_pass(dense); });
                 if (counted != static_cast<std::uint64_t>(dense.size()))
                     fail("the reference pass did not count every byte");
                 return t;
             }},
            {"refine_dense", [&] { return measure([&] { (void)refine(dense, dense_bins); }); }},
        },
        repetitions);
    const timing sparse_refine = measure([&] { (void)refine(sparse, sparse_bins); });
    print_figure("refine_sparse_cpu_s", sparse_refine.cpu, 4);
    print_figure("refine_sparse_wall_s", sparse_refine.wall, 4);
    return 0;
}
