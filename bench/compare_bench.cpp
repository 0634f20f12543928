// Figures for the comparison of two files (core only, no Qt): "next difference"
// over two identical 1 GiB files against the floor of reading and comparing the
// same bytes and against cmp, a difference at 512 MiB, what the scan reads to find
// one at offset 2,048, the summary's count of two files that differ in every other
// byte and the memory it adds, and what the scan reads of two sparse files. It
// writes the files it reads in the folder it is given (2 GiB and a few MiB;
// scripts/bench.sh checks the room first) and removes them.
// bench/compare_report.py reads the lines it prints ("name=value", one a line).
//
//   vantrel_compare_bench --work=DIR [--repetitions=N]
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; cmp's process's), "wall" the elapsed time. A pass over the 1 GiB files
// counts its fastest repetition: the machine is shared, and another program's
// work only ever adds time. The runs and their yardsticks take turns within each
// repetition. The short scans of the sparse and dense pairs count their median.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "bench/measure.h"
#include "core/file_compare.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

constexpr std::int64_t MiB = 1 << 20;
constexpr std::int64_t GiB = 1024 * MiB;
constexpr std::int64_t large_size = GiB;
constexpr std::int64_t difference_at = 512 * MiB;
// A difference near the start (cmp's "byte 2049"): what finding it reads shows the
// scan's first reads.
constexpr std::int64_t near_difference_at = 2048;
// The sparse pair: 16 extents of 64 KiB (1 MiB of data), one every 6.25 GiB of
// 100 GiB, the last one followed by a hole; B's last data byte differs.
constexpr std::int64_t sparse_size = 100 * GiB;
constexpr std::int64_t sparse_extent = 64 * 1024;
constexpr int sparse_extents = 16;
constexpr std::int64_t sparse_step = sparse_size / sparse_extents;
constexpr std::int64_t sparse_last_data_byte = (sparse_extents - 1) * sparse_step + sparse_extent - 1;
constexpr std::int64_t dense_size = 2 * MiB;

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
timing cmp_files(const open_file& a, const open_file& b)
{
    return time_command({"cmp", a.path(), b.path()}, 0, "cmp", "cmp found a difference or failed");
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv, "vantrel_compare_bench --work=DIR [--repetitions=N]");
    const std::string work = args.text("work");
    const int repetitions = args.count("repetitions", 5);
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
        print_figure("count_rss_growth_kib",
                     sampled_rss_growth_kib([&] { counted = summarize_comparison({pair_of(a, b)}); }));
        if (counted.differing_bytes != large_size / 2 || counted.differing_runs != large_size / 2)
            fail("the count of the pair that differs in every other byte is wrong");
        print_figure("count_differing_bytes", counted.differing_bytes);
        print_figure("count_differing_runs", counted.differing_runs);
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
                {"cmp", [&] { return cmp_files(a, b); }},
                {"scan",
                 [&] {
                     return measure([&] {
                         if (next_difference(a, b).end != compare_end::not_found)
                             fail("the identical files differ");
                     });
                 }},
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
    print_figure("difference_at", difference_at);

    // One more byte differs, at offset 2,048: what the scan reads to find it.
    flip_byte(path_b, near_difference_at);
    {
        const open_file a(path_a);
        const open_file b(path_b);
        const difference_result r = next_difference(a, b);
        if (r.end != compare_end::found || r.offset != near_difference_at)
            fail("the scan missed the difference near the start");
        print_figure("near_difference_at", near_difference_at);
        print_figure("near_bytes_read_a", r.bytes_read_a);
        print_figure("near_bytes_read_b", r.bytes_read_b);
    }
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
        const data_layout layout = data_layout_of(sa);
        print_figure("sparse_size", sa.size());
        print_figure("sparse_data_bytes", layout.data_bytes);
        print_figure("sparse_extents", layout.extents);
        const difference_result first = next_difference(sa, sb);
        if (first.end != compare_end::found || first.offset != sparse_last_data_byte)
            fail("the scan of the sparse pair missed its difference");
        print_figure("sparse_bytes_read_a", first.bytes_read_a);
        print_figure("sparse_bytes_read_b", first.bytes_read_b);
        const auto short_scan = [](const open_file& a, const open_file& b, std::int64_t expected) {
            return [&a, &b, expected] {
                return measure([&] {
                    if (next_difference(a, b).offset != expected)
                        fail("a short scan missed its difference");
                });
            };
        };
        print_median(
            {{"sparse", short_scan(sa, sb, sparse_last_data_byte)}, {"dense", short_scan(da, db, dense_size - 1)}},
            50 * repetitions, 6);
    }
    for (const std::string& path : {sparse_a, sparse_b, dense_a, dense_b})
        ::unlink(path.c_str());
    return 0;
}
