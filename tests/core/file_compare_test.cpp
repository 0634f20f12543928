#include "core/file_compare.h"
#include "core/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::describe;
using test::io_error_of;

using test::GiB;
using test::KiB;
using test::MiB;
constexpr auto job_block = static_cast<std::int64_t>(job_read_size);
constexpr auto fwd = search_direction::forward;
constexpr auto back = search_direction::backward;

static_assert(job_block == 2 * MiB, "the places below are laid out for reads of 2 MiB");

// ---- Files described by their written parts --------------------------------------

// What a patch writes over the fixture bytes where it lies.
enum class patch_kind {
    flipped,            // every byte differs from the fixture byte there
    odd_bytes_flipped,  // the bytes at odd offsets differ, the others are the fixture's
    filled,             // every byte is `value`
};

// A patch described, not held: its bytes are made when its file is written, so a
// table of rows costs nothing until a row runs.
struct written {
    std::int64_t offset;
    std::int64_t length;
    patch_kind kind;
    std::uint8_t value = 0;
};

// A file of `size` bytes: a hole except for the fixture bytes of `runs` and the
// bytes of `patches` written over them.
struct file_spec {
    std::int64_t size = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    std::vector<written> patches;
};

file_spec dense(std::int64_t size)
{
    return {size, {{0, size}}, {}};
}

file_spec patched(file_spec f, const std::vector<written>& patches)
{
    f.patches.insert(f.patches.end(), patches.begin(), patches.end());
    return f;
}

// `length` bytes at `offset` that differ from the fixture bytes there.
written flipped(std::int64_t offset, std::int64_t length)
{
    return {offset, length, patch_kind::flipped};
}

// `length` bytes at `offset` that differ from the fixture bytes at odd offsets
// only.
written every_odd_byte_flipped(std::int64_t offset, std::int64_t length)
{
    return {offset, length, patch_kind::odd_bytes_flipped};
}

written filled(std::int64_t offset, std::int64_t length, std::uint8_t value)
{
    return {offset, length, patch_kind::filled, value};
}

bytes content_of(const written& w)
{
    bytes content(static_cast<std::size_t>(w.length), w.value);
    if (w.kind == patch_kind::filled)
        return content;
    for (std::int64_t k = w.offset; k < w.offset + w.length; ++k) {
        const bool flip = w.kind == patch_kind::flipped || k % 2 == 1;
        content[static_cast<std::size_t>(k - w.offset)] =
            static_cast<std::uint8_t>(test::fixture_byte(k) ^ (flip ? 0xFF : 0x00));
    }
    return content;
}

void write_spec(const std::string& path, const file_spec& spec)
{
    test::make_sparse_file(path, spec.size, 0, {});
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto write_at = [fd](std::int64_t offset, const bytes& content) {
        ASSERT_EQ(::pwrite(fd, content.data(), content.size(), static_cast<off_t>(offset)),
                  static_cast<ssize_t>(content.size()));
    };
    for (const auto& [from, to] : spec.runs) {
        bytes run(static_cast<std::size_t>(to - from));
        for (std::int64_t k = from; k < to; ++k)
            run[static_cast<std::size_t>(k - from)] = test::fixture_byte(k);
        write_at(from, run);
    }
    for (const written& w : spec.patches)
        write_at(w.offset, content_of(w));
    ::close(fd);
}

// Bytes the file system holds as data (SEEK_DATA / SEEK_HOLE), whole blocks.
std::int64_t data_bytes(int fd, std::int64_t size)
{
    std::int64_t total = 0;
    for (std::int64_t at = 0; at < size;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0)
            break;
        const std::int64_t hole = std::min<std::int64_t>(::lseek(fd, data, SEEK_HOLE), size);
        total += hole - data;
        at = hole;
    }
    return total;
}

// Files A and B written from specs and open for reading, closed at the end.
class file_pair {
public:
    file_pair(const test::temp_dir& dir, const file_spec& a, const file_spec& b)
        : path_a_(dir.path("a.bin")), path_b_(dir.path("b.bin")), size_a_(a.size), size_b_(b.size)
    {
        write_spec(path_a_, a);
        write_spec(path_b_, b);
        fd_a_ = ::open(path_a_.c_str(), O_RDONLY | O_CLOEXEC);
        fd_b_ = ::open(path_b_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~file_pair()
    {
        ::close(fd_a_);
        ::close(fd_b_);
    }
    file_pair(const file_pair&) = delete;
    file_pair& operator=(const file_pair&) = delete;

    [[nodiscard]] compared_files files() const { return {fd_a_, size_a_, fd_b_, size_b_}; }
    [[nodiscard]] const std::string& path_b() const { return path_b_; }
    [[nodiscard]] bytes content_a() const { return test::read_whole_file(path_a_); }
    [[nodiscard]] bytes content_b() const { return test::read_whole_file(path_b_); }

    // Whether the file system reports holes (so that bytes read can be held to the data).
    [[nodiscard]] bool holes_reported() const
    {
        return ::lseek(fd_a_, 0, SEEK_HOLE) < size_a_ || ::lseek(fd_b_, 0, SEEK_HOLE) < size_b_;
    }
    [[nodiscard]] std::int64_t data_a() const { return data_bytes(fd_a_, size_a_); }
    [[nodiscard]] std::int64_t data_b() const { return data_bytes(fd_b_, size_b_); }

    [[nodiscard]] difference_result find(search_direction direction, std::int64_t start,
                                         std::size_t block = job_read_size, std::stop_token stop = {},
                                         const job_progress& progress = {}) const
    {
        return detail::find_difference_in_blocks({files(), start, direction}, block, std::move(stop), progress);
    }

    [[nodiscard]] difference_result find_run(search_direction direction, std::int64_t start,
                                             std::size_t block = job_read_size) const
    {
        return detail::find_run_in_blocks({files(), start, direction}, block, {}, {});
    }

    [[nodiscard]] compare_summary summary(std::int64_t from = 0, std::int64_t to = INT64_MAX,
                                          std::size_t block = job_read_size, std::stop_token stop = {},
                                          const job_progress& progress = {}) const
    {
        return detail::summarize_in_blocks({files(), from, to}, block, std::move(stop), progress);
    }

private:
    std::string path_a_;
    std::string path_b_;
    std::int64_t size_a_;
    std::int64_t size_b_;
    int fd_a_ = -1;
    int fd_b_ = -1;
};

// "found at N", "not found" or "cancelled", for one expectation.
std::string outcome(const difference_result& r)
{
    switch (r.end) {
    case compare_end::found: return "found at " + std::to_string(r.offset);
    case compare_end::not_found: return "not found";
    case compare_end::cancelled: return "cancelled";
    }
    return "?";
}

std::string expected_outcome(std::int64_t offset)
{
    return offset < 0 ? "not found" : "found at " + std::to_string(offset);
}

// The figures of a summary in one line, for one expectation.
std::string figures(const compare_summary& s)
{
    if (s.cancelled)
        return "cancelled";
    return std::string(s.equal ? "equal" : "different") + ", first " + std::to_string(s.first_difference) + ", " +
           std::to_string(s.differing_bytes) + " bytes, " + std::to_string(s.differing_runs) + " runs";
}

std::string expected_figures(std::int64_t first, std::int64_t differing, std::int64_t runs)
{
    return std::string(differing == 0 ? "equal" : "different") + ", first " + std::to_string(first) + ", " +
           std::to_string(differing) + " bytes, " + std::to_string(runs) + " runs";
}

// ---- The naive oracle: byte by byte -----------------------------------------------

class oracle {
public:
    oracle(bytes a, bytes b) : a_(std::move(a)), b_(std::move(b))
    {
        const std::size_t end = std::max(a_.size(), b_.size());
        for (std::size_t k = 0; k < end; ++k) {
            if (k >= a_.size() || k >= b_.size() || a_[k] != b_[k])
                differences_.push_back(static_cast<std::int64_t>(k));
        }
    }

    // The first difference at `start` or after it; -1 when none.
    [[nodiscard]] std::int64_t next(std::int64_t start) const
    {
        const auto it = std::lower_bound(differences_.begin(), differences_.end(), start);
        return it == differences_.end() ? -1 : *it;
    }

    // The last difference at `start` or before it; -1 when none.
    [[nodiscard]] std::int64_t previous(std::int64_t start) const
    {
        const auto it = std::upper_bound(differences_.begin(), differences_.end(), start);
        return it == differences_.begin() ? -1 : *(it - 1);
    }

    // The first byte of the first run of differences that begins at `start` or
    // after it; -1 when none.
    [[nodiscard]] std::int64_t next_run(std::int64_t start) const
    {
        for (const std::int64_t k : differences_) {
            if (k >= start && !differs(k - 1))
                return k;
        }
        return -1;
    }

    // The first byte of the last run that begins at `start` or before it; -1 when none.
    [[nodiscard]] std::int64_t previous_run(std::int64_t start) const
    {
        std::int64_t last = -1;
        for (const std::int64_t k : differences_) {
            if (k <= start && !differs(k - 1))
                last = k;
        }
        return last;
    }

    // The summary's figures over [from, to).
    [[nodiscard]] std::string figures_over(std::int64_t from, std::int64_t to) const
    {
        std::int64_t first = -1;
        std::int64_t count = 0;
        std::int64_t runs = 0;
        std::int64_t last = -2;
        for (const std::int64_t k : differences_) {
            if (k < from || k >= to)
                continue;
            if (first < 0)
                first = k;
            ++count;
            if (k != last + 1)
                ++runs;
            last = k;
        }
        return expected_figures(first, count, runs);
    }

private:
    [[nodiscard]] bool differs(std::int64_t k) const
    {
        return k >= 0 && std::binary_search(differences_.begin(), differences_.end(), k);
    }

    bytes a_;
    bytes b_;
    std::vector<std::int64_t> differences_;
};

// ---- Pairs of every kind, every start, both ways, against the oracle -------------

struct pair_row {
    const char* name;
    file_spec a;
    file_spec b;
    std::size_t block;
    // The whole pair, written out: the first difference, differing bytes, runs.
    std::int64_t first;
    std::int64_t differing;
    std::int64_t runs;
};

// A file with holes at [8192, 16384) (A's) or the same place of B.
file_spec with_hole_in_the_middle()
{
    return {32768, {{0, 8192}, {16384, 32768}}, {}};
}

// 0x5A over [8192, 16384) with 100 zeros at 10000: against a hole, 8,092 bytes
// differ in two runs.
file_spec data_over_the_middle()
{
    return patched(dense(32768), {filled(8192, 8192, 0x5A), filled(10000, 100, 0x00)});
}

const std::vector<pair_row> pair_rows = {
    {"equal", dense(20000), dense(20000), 4096, -1, 0, 0},
    {"at_offset_0", dense(20000), patched(dense(20000), {flipped(0, 1)}), 4096, 0, 1, 1},
    {"at_the_last_byte", dense(20000), patched(dense(20000), {flipped(19999, 1)}), 4096, 19999, 1, 1},
    // 4095 and 4097 around the edge of the first read; a run over the second edge.
    {"around_block_edges", dense(20000),
     patched(dense(20000), {flipped(4095, 1), flipped(4097, 1), flipped(8191, 2), flipped(12288, 1)}), 4096, 4095, 5,
     4},
    // Reads of one 256-byte page: a run over a page's edge, the pair's last 32 bytes.
    {"around_page_edges", dense(20000),
     patched(dense(20000), {flipped(255, 2), flipped(511, 1), flipped(1024, 1), flipped(19968, 32)}), 256, 255, 36, 4},
    {"reads_of_7_bytes", dense(300), patched(dense(300), {flipped(6, 1), flipped(7, 1), flipped(100, 20)}), 7, 6, 22,
     2},
    {"b_longer", dense(10000), dense(10300), 4096, 10000, 300, 1},
    {"a_longer", dense(10300), dense(10000), 4096, 10000, 300, 1},
    {"a_run_into_the_tail", dense(10000), patched(dense(10300), {flipped(9990, 10)}), 4096, 9990, 310, 1},
    {"a_run_short_of_the_tail", dense(10000), patched(dense(10300), {flipped(9990, 9)}), 4096, 9990, 309, 2},
    {"a_empty", dense(0), dense(5000), 4096, 0, 5000, 1},
    {"b_empty", dense(5000), dense(0), 4096, 0, 5000, 1},
    {"both_empty", dense(0), dense(0), 4096, -1, 0, 0},
    // Data at [0, 4096) and [32768, 36864) of 65536 bytes.
    {"same_holes_equal",
     {65536, {{0, 4096}, {32768, 36864}}, {}},
     {65536, {{0, 4096}, {32768, 36864}}, {}},
     4096,
     -1,
     0,
     0},
    {"same_holes_different",
     {65536, {{0, 4096}, {32768, 36864}}, {}},
     {65536, {{0, 4096}, {32768, 36864}}, {flipped(0, 1), flipped(36863, 1)}},
     4096,
     0,
     2,
     2},
    {"same_holes_b_longer",
     {65536, {{0, 4096}, {32768, 36864}}, {}},
     {70000, {{0, 4096}, {32768, 36864}}, {}},
     4096,
     65536,
     4464,
     1},
    {"hole_in_a_against_zeros", with_hole_in_the_middle(), patched(dense(32768), {filled(8192, 8192, 0x00)}), 4096, -1,
     0, 0},
    {"hole_in_b_against_zeros", patched(dense(32768), {filled(8192, 8192, 0x00)}), with_hole_in_the_middle(), 4096, -1,
     0, 0},
    // Hole, data, hole: each hole's zeros are zeros, not the data read between them.
    {"holes_around_data_in_a_against_zeros",
     {12288, {{4096, 8192}}, {}},
     patched(dense(12288), {filled(0, 4096, 0x00), filled(8192, 4096, 0x00)}),
     4096,
     -1,
     0,
     0},
    {"holes_around_data_in_b_against_zeros",
     patched(dense(12288), {filled(0, 4096, 0x00), filled(8192, 4096, 0x00)}),
     {12288, {{4096, 8192}}, {}},
     4096,
     -1,
     0,
     0},
    {"hole_in_a_against_data", with_hole_in_the_middle(), data_over_the_middle(), 4096, 8192, 8092, 2},
    {"hole_in_b_against_data", data_over_the_middle(), with_hole_in_the_middle(), 4096, 8192, 8092, 2},
    {"hole_in_b_against_data_reads_of_1000", data_over_the_middle(), with_hole_in_the_middle(), 1000, 8192, 8092, 2},
    // A's hole [4096, 12288) against B's 0x11; both holes at [8192, 12288); A's 0x22
    // against B's hole [12288, 16384).
    {"overlapping_holes",
     {20480, {{0, 4096}, {12288, 20480}}, {filled(12288, 4096, 0x22)}},
     {20480, {{0, 8192}, {16384, 20480}}, {filled(4096, 4096, 0x11)}},
     4096,
     4096,
     8192,
     2},
    {"overlapping_holes_reads_of_3000",
     {20480, {{0, 4096}, {12288, 20480}}, {filled(12288, 4096, 0x22)}},
     {20480, {{0, 8192}, {16384, 20480}}, {filled(4096, 4096, 0x11)}},
     3000,
     4096,
     8192,
     2},
    {"every_other_byte", dense(5000), patched(dense(5000), {every_odd_byte_flipped(0, 5000)}), 1000, 1, 2500, 2500},
    {"every_byte", dense(5000), patched(dense(5000), {flipped(0, 5000)}), 1000, 0, 5000, 1},
    // Reads of 2 MiB.
    {"job_reads_equal", dense(5 * MiB + 100), dense(5 * MiB + 100), job_read_size, -1, 0, 0},
    {"job_reads_edges", dense(5 * MiB + 100),
     patched(dense(5 * MiB + 100),
             {flipped(2 * MiB - 1, 1), flipped(2 * MiB + 1, 1), flipped(4 * MiB - 2, 4), flipped(5 * MiB + 99, 1)}),
     job_read_size, 2097151, 7, 4},
    {"job_reads_run_into_the_tail", dense(4 * MiB), patched(dense(4 * MiB + 3), {flipped(4 * MiB - 1, 1)}),
     job_read_size, 4194303, 4, 1},
    {"job_reads_every_other_byte", dense(3 * MiB), patched(dense(3 * MiB), {every_odd_byte_flipped(0, 3 * MiB)}),
     job_read_size, 1, 1572864, 1572864},
};

// Starts worth trying on a row: the ends of the pair, and each side of every edge
// of its runs, patches, reads and the shorter file's end.
std::vector<std::int64_t> starts_of(const pair_row& row)
{
    const std::int64_t end = std::max(row.a.size, row.b.size);
    std::set<std::int64_t> edges = {0, row.a.size, row.b.size, end};
    for (const file_spec* f : {&row.a, &row.b}) {
        for (const auto& [from, to] : f->runs) {
            edges.insert(from);
            edges.insert(to);
        }
        for (const written& w : f->patches) {
            edges.insert(w.offset);
            edges.insert(w.offset + w.length);
        }
    }
    for (std::int64_t k = 0; k <= end; k += static_cast<std::int64_t>(row.block))
        edges.insert(k);
    std::set<std::int64_t> starts = {-3, end + 7};
    for (const std::int64_t e : edges) {
        for (const std::int64_t s : {e - 1, e, e + 1})
            starts.insert(s);
    }
    return {starts.begin(), starts.end()};
}

class Pairs : public testing::TestWithParam<pair_row> {
protected:
    test::temp_dir dir;
};

TEST_P(Pairs, SummaryOfTheWholePair)
{
    const pair_row& row = GetParam();
    const file_pair pair(dir, row.a, row.b);
    const compare_summary s = pair.summary(0, INT64_MAX, row.block);
    EXPECT_EQ(figures(s), expected_figures(row.first, row.differing, row.runs));
    EXPECT_EQ(s.size_a, row.a.size);
    EXPECT_EQ(s.size_b, row.b.size);
    // The default entry reads in job_read_size: the same figures.
    EXPECT_EQ(figures(summarize_comparison({pair.files()})), expected_figures(row.first, row.differing, row.runs));
}

TEST_P(Pairs, FindTheDifferenceTheOracleFindsFromEveryStart)
{
    const pair_row& row = GetParam();
    const file_pair pair(dir, row.a, row.b);
    const oracle truth(pair.content_a(), pair.content_b());
    const bool holes = pair.holes_reported();
    const std::int64_t data_a = pair.data_a();
    const std::int64_t data_b = pair.data_b();
    for (const std::int64_t start : starts_of(row)) {
        for (const search_direction direction : {fwd, back}) {
            const difference_result r = pair.find(direction, start, row.block);
            const std::int64_t expected = direction == fwd ? truth.next(start) : truth.previous(start);
            EXPECT_EQ(outcome(r), expected_outcome(expected))
                << (direction == fwd ? "forward" : "backward") << " from " << start;
            // Holes are never read: at most the data, the last byte of each file
            // (to see that it did not shrink) and of the longer one's tail.
            if (holes) {
                EXPECT_LE(r.bytes_read_a, data_a + 2) << "from " << start;
                EXPECT_LE(r.bytes_read_b, data_b + 2) << "from " << start;
            }
        }
    }
}

TEST_P(Pairs, FindTheRunTheOracleFindsFromEveryStart)
{
    const pair_row& row = GetParam();
    const file_pair pair(dir, row.a, row.b);
    const oracle truth(pair.content_a(), pair.content_b());
    for (const std::int64_t start : starts_of(row)) {
        for (const search_direction direction : {fwd, back}) {
            const difference_result r = pair.find_run(direction, start, row.block);
            const std::int64_t expected = direction == fwd ? truth.next_run(start) : truth.previous_run(start);
            EXPECT_EQ(outcome(r), expected_outcome(expected))
                << (direction == fwd ? "forward" : "backward") << " from " << start;
        }
    }
}

TEST_P(Pairs, SummariesOfRangesAgreeWithTheOracle)
{
    const pair_row& row = GetParam();
    const file_pair pair(dir, row.a, row.b);
    const oracle truth(pair.content_a(), pair.content_b());
    const std::vector<std::int64_t> starts = starts_of(row);
    // Each range between two edges, and from each edge to the end.
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        for (const auto& [from, to] : {std::pair{starts[i], starts[i + 1]}, std::pair{starts[i], starts.back()},
                                       std::pair{starts[0], starts[i + 1]}}) {
            const compare_summary s = pair.summary(from, to, row.block);
            const std::int64_t end = std::max(row.a.size, row.b.size);
            EXPECT_EQ(figures(s), truth.figures_over(std::clamp<std::int64_t>(from, 0, end), to))
                << "[" << from << ", " << to << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Pairs, testing::ValuesIn(pair_rows),
                         [](const testing::TestParamInfo<pair_row>& info) { return info.param.name; });

// ---- Large sparse pairs: holes never read ------------------------------------------

// 8 GiB each: 64 KiB of data at 0, 3 GiB and 5 GiB, a hole to the end; B's last
// data byte (5 GiB + 64 KiB - 1 = 5,368,774,655) differs where `differ` is set.
class SparsePair : public testing::Test {
protected:
    static file_spec spec(bool differ)
    {
        file_spec f{8 * GiB, {{0, 64 * KiB}, {3 * GiB, 3 * GiB + 64 * KiB}, {5 * GiB, 5 * GiB + 64 * KiB}}, {}};
        if (differ)
            f.patches.push_back(flipped(5 * GiB + 64 * KiB - 1, 1));
        return f;
    }

    test::temp_dir dir;
};

TEST_F(SparsePair, WithTheSameHolesOnlyTheDataIsRead)
{
    const file_pair pair(dir, spec(false), spec(true));
    if (!pair.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    const difference_result forward = pair.find(fwd, 0);
    EXPECT_EQ(outcome(forward), "found at 5368774655");
    EXPECT_LE(forward.bytes_read_a, 3 * 64 * KiB);
    EXPECT_LE(forward.bytes_read_b, 3 * 64 * KiB);

    // The hole after the last data: one byte to see that the file still ends there.
    const difference_result backward = pair.find(back, 8 * GiB - 1);
    EXPECT_EQ(outcome(backward), "found at 5368774655");
    EXPECT_LE(backward.bytes_read_a, 64 * KiB + 1);
    EXPECT_LE(backward.bytes_read_b, 64 * KiB + 1);

    const compare_summary s = pair.summary();
    EXPECT_EQ(figures(s), "different, first 5368774655, 1 bytes, 1 runs");
    EXPECT_LE(s.bytes_read_a, 3 * 64 * KiB + 1);
    EXPECT_LE(s.bytes_read_b, 3 * 64 * KiB + 1);
}

TEST_F(SparsePair, EqualOnesAreEqualReadingOnlyTheData)
{
    const file_pair pair(dir, spec(false), spec(false));
    if (!pair.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    for (const auto& [direction, start] : {std::pair{fwd, std::int64_t{0}}, std::pair{back, 8 * GiB - 1}}) {
        const difference_result r = pair.find(direction, start);
        EXPECT_EQ(outcome(r), "not found");
        EXPECT_LE(r.bytes_read_a, 3 * 64 * KiB + 1);
        EXPECT_LE(r.bytes_read_b, 3 * 64 * KiB + 1);
    }
    const compare_summary s = pair.summary();
    EXPECT_EQ(figures(s), "equal, first -1, 0 bytes, 0 runs");
    EXPECT_LE(s.bytes_read_a, 3 * 64 * KiB + 1);
}

TEST_F(SparsePair, AHoleAgainstDataIsReadOnTheDataSide)
{
    // B holds 64 KiB of 0x5A in A's hole at 1 GiB.
    file_spec b = spec(false);
    b.patches.push_back(filled(GiB, 64 * KiB, 0x5A));
    const file_pair pair(dir, spec(false), b);
    if (!pair.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    const compare_summary s = pair.summary();
    EXPECT_EQ(figures(s), "different, first 1073741824, 65536 bytes, 1 runs");
    EXPECT_LE(s.bytes_read_a, 3 * 64 * KiB + 1);
    EXPECT_LE(s.bytes_read_b, 4 * 64 * KiB + 1);
}

// Where lseek cannot tell data from holes, both files are all data: the same
// answers, the whole files read.
TEST(CompareWithoutHoles, ReadsEverythingAndAnswersTheSame)
{
    test::temp_dir dir;
    const file_pair pair(dir, {3 * MiB, {{0, MiB}, {2 * MiB, 3 * MiB}}, {filled(MiB / 2, 10, 0x00)}},
                         {3 * MiB, {{0, 3 * MiB}}, {filled(2 * MiB - 4096, 4096, 0x00), flipped(2500000, 3)}});
    test::call_hooks hooks;
    hooks.lseek = [](int, off_t, int) -> off_t {
        errno = EINVAL;
        return -1;
    };
    const test::scoped_hooks in_place(hooks);
    const compare_summary s = pair.summary();
    // [MiB / 2, + 10): A's zeros over fixture bytes; [MiB, 2 MiB - 4096): B's fixture
    // bytes against A's hole; 2,500,000: 3 bytes.
    const oracle truth(pair.content_a(), pair.content_b());
    EXPECT_EQ(figures(s), truth.figures_over(0, 3 * MiB));
    EXPECT_EQ(s.bytes_read_a, 3 * MiB);
    EXPECT_EQ(s.bytes_read_b, 3 * MiB);
    EXPECT_EQ(outcome(pair.find(back, 3 * MiB - 1)), "found at 2500002");
}

// ---- Progress, cancel, a shrinking file, a failing read ----------------------------

class CompareRun : public testing::TestWithParam<search_direction> {
protected:
    [[nodiscard]] std::int64_t far_start(std::int64_t size) const { return GetParam() == fwd ? 0 : size - 1; }

    test::temp_dir dir;
};

TEST_P(CompareRun, ReportsProgressReadByRead)
{
    // 5 MiB. Forward: reads of 16 KiB, 16 KiB, 32 KiB and so on, each ending at a
    // multiple of its size, up to 1 MiB; then 2, 2 and 1 MiB. Backward the same
    // from the end: 16 KiB to 512 KiB up to 4 MiB; then 2 and 2 MiB.
    const file_pair pair(dir, dense(5 * MiB), dense(5 * MiB));
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const difference_result r =
        pair.find(GetParam(), far_start(5 * MiB), job_read_size, {},
                  [&](std::int64_t covered, std::int64_t total) { reports.emplace_back(covered, total); });
    EXPECT_EQ(outcome(r), "not found");
    EXPECT_EQ(r.bytes_read_a, 5242880);
    EXPECT_EQ(r.bytes_read_b, 5242880);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected =
        GetParam() == fwd
            ? std::vector<std::pair<std::int64_t, std::int64_t>>{{16384, 5242880},   {32768, 5242880},
                                                                 {65536, 5242880},   {131072, 5242880},
                                                                 {262144, 5242880},  {524288, 5242880},
                                                                 {1048576, 5242880}, {2097152, 5242880},
                                                                 {4194304, 5242880}, {5242880, 5242880}}
            : std::vector<std::pair<std::int64_t, std::int64_t>>{
                  {16384, 5242880},  {32768, 5242880},   {65536, 5242880},   {131072, 5242880}, {262144, 5242880},
                  {524288, 5242880}, {1048576, 5242880}, {3145728, 5242880}, {5242880, 5242880}};
    EXPECT_EQ(reports, expected);
}

TEST_P(CompareRun, CancelledFromTheProgressStopsAfterThatRead)
{
    const file_pair pair(dir, dense(16 * MiB), dense(16 * MiB));
    std::stop_source source;
    int reports = 0;
    const difference_result r =
        pair.find(GetParam(), far_start(16 * MiB), job_read_size, source.get_token(), [&](std::int64_t, std::int64_t) {
            ++reports;
            source.request_stop();
        });
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_EQ(r.bytes_read_a, 16384);
    EXPECT_EQ(r.bytes_read_b, 16384);
    EXPECT_EQ(reports, 1);
}

TEST_P(CompareRun, ADifferenceNearTheStartIsFoundReadingLittle)
{
    // The 2,049th byte from where the scan starts differs: found in the first read
    // of 16 KiB of each file, as the kernel counts the reads.
    const std::int64_t at = GetParam() == fwd ? 2048 : 4 * MiB - 2049;
    const file_pair pair(dir, dense(4 * MiB), patched(dense(4 * MiB), {flipped(at, 1)}));
    std::int64_t read = 0;
    int reads = 0;
    test::call_hooks hooks;
    hooks.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) {
        const ssize_t got = system_calls::real().pread(fd, buffer, size, offset);
        read += got > 0 ? got : 0;
        ++reads;
        return got;
    };
    const test::scoped_hooks counting(hooks);
    const difference_result r = pair.find(GetParam(), far_start(4 * MiB), job_read_size);
    EXPECT_EQ(outcome(r), "found at " + std::to_string(at));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(read, 2 * 16384);
    EXPECT_EQ(r.bytes_read_a + r.bytes_read_b, 2 * 16384);
}

TEST_P(CompareRun, CancelledBeforeItStartsReadsNothing)
{
    // B is longer: even an answer in its tail, needing no read of the pair, waits.
    const file_pair pair(dir, dense(MiB), dense(2 * MiB));
    std::stop_source source;
    source.request_stop();
    for (const std::int64_t start : {std::int64_t{0}, MiB + 5, 2 * MiB - 1}) {
        const difference_result r = pair.find(GetParam(), start, job_read_size, source.get_token());
        EXPECT_EQ(outcome(r), "cancelled") << "from " << start;
        EXPECT_EQ(r.bytes_read_a + r.bytes_read_b, 0);
    }
}

TEST_P(CompareRun, AFileThatShrinksIsReadBeyondItsEnd)
{
    const file_pair pair(dir, dense(8 * MiB), dense(8 * MiB));
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(pair.path_b().c_str(), 3 * MiB), 0); };
    EXPECT_EQ(
        describe(io_error_of([&] { (void)pair.find(GetParam(), far_start(8 * MiB), job_read_size, {}, shrink); })),
        "100 Read beyond end of file");
}

TEST_P(CompareRun, AFileThatShrankInItsHoleIsReadBeyondItsEnd)
{
    // Measured at 100 MiB with data in their first MiB; B is now 1 MiB long. Its
    // hole is gone: neither "not found" nor a difference there.
    const file_pair pair(dir, {100 * MiB, {{0, MiB}}, {}}, {100 * MiB, {{0, MiB}}, {}});
    ASSERT_EQ(::truncate(pair.path_b().c_str(), MiB), 0);
    EXPECT_EQ(describe(io_error_of([&] { (void)pair.find(GetParam(), far_start(100 * MiB)); })),
              "100 Read beyond end of file");
}

TEST_P(CompareRun, ALongerFileThatLostItsTailIsReadBeyondItsEnd)
{
    // A 1 MiB, B measured at 4 MiB and now 512 KiB: a start in B's tail needs no
    // read of the bytes both hold, but the answer there is no longer true.
    const file_pair pair(dir, dense(MiB), dense(4 * MiB));
    ASSERT_EQ(::truncate(pair.path_b().c_str(), 512 * KiB), 0);
    EXPECT_EQ(describe(io_error_of([&] { (void)pair.find(GetParam(), 2 * MiB); })), "100 Read beyond end of file");
}

TEST_P(CompareRun, AFailedReadThrowsItsError)
{
    const file_pair pair(dir, dense(5 * MiB), dense(5 * MiB));
    int reads = 0;
    test::call_hooks hooks;
    hooks.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (++reads == 3) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    const test::scoped_hooks in_place(hooks);
    EXPECT_EQ(describe(io_error_of([&] { (void)pair.find(GetParam(), far_start(5 * MiB)); })), "5 I/O error 5");
    EXPECT_EQ(reads, 3);
}

INSTANTIATE_TEST_SUITE_P(Directions, CompareRun, testing::Values(fwd, back),
                         [](const testing::TestParamInfo<search_direction>& info) {
                             return std::string(info.param == fwd ? "forward" : "backward");
                         });

class SummaryRun : public testing::Test {
protected:
    test::temp_dir dir;
};

TEST_F(SummaryRun, ReportsProgressReadByRead)
{
    // 5 MiB of A against 4 MiB of B: reads of 2 and 2 MiB, then B's missing MiB.
    const file_pair pair(dir, dense(5 * MiB), dense(4 * MiB));
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const compare_summary s =
        pair.summary(0, INT64_MAX, job_read_size, {},
                     [&](std::int64_t covered, std::int64_t total) { reports.emplace_back(covered, total); });
    EXPECT_EQ(figures(s), "different, first 4194304, 1048576 bytes, 1 runs");
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {2097152, 5242880}, {4194304, 5242880}, {5242880, 5242880}};
    EXPECT_EQ(reports, expected);
}

TEST_F(SummaryRun, CancelledFromTheProgressStopsAfterThatRead)
{
    const file_pair pair(dir, dense(16 * MiB), patched(dense(16 * MiB), {flipped(100, 1)}));
    std::stop_source source;
    const compare_summary s = pair.summary(0, INT64_MAX, job_read_size, source.get_token(),
                                           [&](std::int64_t, std::int64_t) { source.request_stop(); });
    EXPECT_EQ(figures(s), "cancelled");
    EXPECT_EQ(s.first_difference, -1);
    EXPECT_EQ(s.differing_bytes, 0);
    EXPECT_EQ(s.bytes_read_a, 2097152);
    EXPECT_EQ(s.bytes_read_b, 2097152);
}

TEST_F(SummaryRun, CancelledBeforeItStartsReadsNothing)
{
    const file_pair pair(dir, dense(MiB), dense(2 * MiB));
    std::stop_source source;
    source.request_stop();
    const compare_summary s = pair.summary(0, INT64_MAX, job_read_size, source.get_token());
    EXPECT_EQ(figures(s), "cancelled");
    EXPECT_EQ(s.bytes_read_a + s.bytes_read_b, 0);
}

TEST_F(SummaryRun, AFileThatShrinksIsReadBeyondItsEnd)
{
    const file_pair pair(dir, dense(8 * MiB), dense(8 * MiB));
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(pair.path_b().c_str(), 3 * MiB), 0); };
    EXPECT_EQ(describe(io_error_of([&] { (void)pair.summary(0, INT64_MAX, job_read_size, {}, shrink); })),
              "100 Read beyond end of file");
}

TEST_F(SummaryRun, ALongerFileThatLostItsTailIsReadBeyondItsEnd)
{
    const file_pair pair(dir, dense(MiB), dense(4 * MiB));
    ASSERT_EQ(::truncate(pair.path_b().c_str(), 2 * MiB), 0);
    EXPECT_EQ(describe(io_error_of([&] { (void)pair.summary(); })), "100 Read beyond end of file");
}

// ---- The run of differences on a page ----------------------------------------------

struct run_row {
    const char* name;
    bytes a;
    bytes b;
    std::size_t index;
    page_run expected;
};

const std::vector<run_row> run_rows = {
    {"equal_byte", {1, 2, 3, 4}, {1, 2, 3, 4}, 2, {0, 0}},
    {"single_byte", {1, 2, 3, 4}, {1, 9, 3, 4}, 1, {1, 2}},
    {"run_in_the_middle", {1, 2, 3, 4, 5, 6}, {1, 9, 9, 9, 5, 6}, 2, {1, 4}},
    {"run_from_its_first_byte", {1, 2, 3, 4, 5, 6}, {1, 9, 9, 9, 5, 6}, 1, {1, 4}},
    {"run_from_its_last_byte", {1, 2, 3, 4, 5, 6}, {1, 9, 9, 9, 5, 6}, 3, {1, 4}},
    {"run_at_the_start", {1, 2, 3, 4}, {9, 9, 3, 4}, 0, {0, 2}},
    {"run_at_the_end", {1, 2, 3, 4}, {1, 2, 9, 9}, 2, {2, 4}},
    {"every_byte", {1, 2, 3}, {4, 5, 6}, 1, {0, 3}},
    {"the_other_run_not_taken", {1, 2, 3, 4, 5}, {9, 2, 3, 4, 9}, 4, {4, 5}},
    {"b_shorter", {1, 2, 3, 4, 5}, {1, 2, 3}, 3, {3, 5}},
    {"b_shorter_run_into_its_end", {1, 2, 3, 4, 5}, {1, 9, 3}, 2, {0, 0}},
    {"b_shorter_run_reaching_its_end", {1, 2, 3, 4, 5}, {1, 2, 9}, 4, {2, 5}},
    {"a_shorter", {1, 2}, {1, 2, 3, 4}, 2, {2, 4}},
    {"index_past_both", {1, 2}, {1, 3}, 2, {0, 0}},
    {"empty_pages", {}, {}, 0, {0, 0}},
    {"zero_against_0xff", {0x00, 0x00}, {0x00, 0xFF}, 1, {1, 2}},
};

class DifferenceRun : public testing::TestWithParam<run_row> {};

TEST_P(DifferenceRun, HoldsTheIndex)
{
    const run_row& row = GetParam();
    const page_run r = difference_run_at(row.a, row.b, row.index);
    EXPECT_EQ(r.begin, row.expected.begin);
    EXPECT_EQ(r.end, row.expected.end);
}

INSTANTIATE_TEST_SUITE_P(Table, DifferenceRun, testing::ValuesIn(run_rows),
                         [](const testing::TestParamInfo<run_row>& info) { return info.param.name; });

// ---- Reading the page of B ---------------------------------------------------------

struct read_row {
    const char* name;
    std::int64_t offset;
    std::size_t wanted;
    std::size_t expected;  // bytes read, from fixture_byte(offset) on
};

// Of a 1,000-byte file.
const std::vector<read_row> read_rows = {
    {"first_page", 0, 256, 256},    {"a_page_inside", 512, 256, 256}, {"last_page_short", 768, 256, 232},
    {"one_last_byte", 999, 256, 1}, {"at_the_end", 1000, 256, 0},     {"past_the_end", 5000, 256, 0},
    {"nothing_wanted", 10, 0, 0},
};

// A 1,000-byte fixture file, open for reading.
class ReadFile : public testing::Test {
protected:
    void SetUp() override
    {
        test::write_fixture_file(dir.path("b.bin"), 1000);
        fd = ::open(dir.path("b.bin").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        dir.keep_fd(fd);
    }

    test::temp_dir dir;
    int fd = -1;
};

class ReadUpTo : public ReadFile, public testing::WithParamInterface<read_row> {};

TEST_P(ReadUpTo, ReadsWhatTheFileHoldsInOneRead)
{
    const read_row& row = GetParam();
    int reads = 0;
    test::call_hooks hooks;
    hooks.pread = [&](int f, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        ++reads;
        return system_calls::real().pread(f, buffer, size, offset);
    };
    const test::scoped_hooks in_place(hooks);
    bytes page(row.wanted, 0xEE);
    EXPECT_EQ(read_up_to(fd, page, row.offset), row.expected);
    EXPECT_EQ(reads, 1);
    for (std::size_t i = 0; i < row.expected; ++i)
        ASSERT_EQ(page[i], test::fixture_byte(row.offset + static_cast<std::int64_t>(i))) << "byte " << i;
    for (std::size_t i = row.expected; i < row.wanted; ++i)
        ASSERT_EQ(page[i], 0xEE) << "byte " << i << " past what was read";
}

INSTANTIATE_TEST_SUITE_P(Table, ReadUpTo, testing::ValuesIn(read_rows),
                         [](const testing::TestParamInfo<read_row>& info) { return info.param.name; });

TEST_F(ReadFile, AnInterruptedReadIsMadeAgain)
{
    int reads = 0;
    test::call_hooks hooks;
    hooks.pread = [&](int f, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (++reads == 1) {
            errno = EINTR;
            return -1;
        }
        return system_calls::real().pread(f, buffer, size, offset);
    };
    const test::scoped_hooks in_place(hooks);
    bytes page(256);
    EXPECT_EQ(read_up_to(fd, page, 0), 256U);
    EXPECT_EQ(page[1], test::fixture_byte(1));
}

TEST_F(ReadFile, AFailedReadThrowsItsError)
{
    test::call_hooks hooks;
    hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    const test::scoped_hooks in_place(hooks);
    bytes page(256);
    EXPECT_EQ(describe(io_error_of([&] { (void)read_up_to(fd, page, 0); })), "5 I/O error 5");
}

TEST_F(ReadFile, ANegativeOffsetIsRefused)
{
    bytes page(256);
    EXPECT_THROW((void)read_up_to(fd, page, -1), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel
