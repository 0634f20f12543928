/*
 * Tests the range arithmetic (`end`, `last`, `contains`, `range_between`, `clipped`) with fixed
 * values and name-keyed tables, then `read_range`, which fills a caller's buffer from a file
 * descriptor. Each table row is a struct that GoogleTest prints and names by its `name` field. The
 * `ReadRange` rows run against both sparse.bin and dense.bin in the `runs_files` fixture's
 * directory and compare every byte with `runs_byte`. The `ReadRangeRun` tests write their own
 * files and steer `read_range` through its progress callback, a stop token, or `pread` hooks that
 * stay in place while the `scoped_hooks` object lives.
 */
#include "core/byte_range.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "runs_files.h"
#include "test_files.h"

namespace vantrel {

// Declared in `vantrel` beside `byte_range` so GoogleTest finds it by argument-dependent lookup
// and prints a failed comparison as {first, length}.
void PrintTo(const byte_range& r, std::ostream* os)
{
    *os << "{" << r.first << ", " << r.length << "}";
}

namespace {

using bytes = std::vector<std::uint8_t>;
using test::describe;
using test::io_error_of;
using test::runs;

using test::GiB;
using test::KiB;
using test::MiB;

// ---- The range's own arithmetic ----------------------------------------------------

TEST(ByteRange, DescribesItsBytes)
{
    constexpr byte_range r{10, 5};
    // `end` is first + length (10 + 5 = 15) and `last` is end - 1 (14), so `contains` holds for 10
    // through 14 only.
    static_assert(r.end() == 15 && r.last() == 14 && !r.empty());
    EXPECT_FALSE(r.contains(9));
    EXPECT_TRUE(r.contains(10));
    EXPECT_TRUE(r.contains(14));
    EXPECT_FALSE(r.contains(15));
    EXPECT_TRUE((byte_range{10, 0}).empty());
    // An empty range contains none of its bytes, not even its `first`.
    EXPECT_FALSE((byte_range{10, 0}).contains(10));
    // 512 GiB: the same two numbers.
    constexpr byte_range huge{0, 512 * GiB};
    // 512 GiB is 549,755,813,888 bytes, so `last` is one less; the range still fits in 16 bytes.
    static_assert(sizeof(huge) == 16 && huge.last() == 549755813887);
}

// `anchor` and `cursor` may come in either order; the expected range holds both of them.
struct between_row {
    const char* name;
    std::int64_t anchor;
    std::int64_t cursor;
    byte_range expected;
};

// The row's name in a failure's message, in place of its bytes.
void PrintTo(const between_row& row, std::ostream* os)
{
    *os << row.name;
}

class RangeBetween : public testing::TestWithParam<between_row> {};

TEST_P(RangeBetween, HoldsBothEnds)
{
    // The length is |cursor - anchor| + 1, so 100 and 110 give {100, 11}, and equal ends give one
    // byte.
    EXPECT_EQ(range_between(GetParam().anchor, GetParam().cursor), GetParam().expected);
}

// The 512 GiB rows need 64-bit lengths: 0 to 549,755,813,887 is 549,755,813,888 bytes, in either
// order.
const std::vector<between_row> between_rows = {
    {"cursor_after_anchor", 100, 110, {100, 11}},
    {"cursor_before_anchor", 110, 100, {100, 11}},
    {"one_byte", 7, 7, {7, 1}},
    {"whole_512_gib", 0, 549755813887, {0, 549755813888}},
    {"backwards_over_512_gib", 549755813887, 0, {0, 549755813888}},
};

// Instance names come from the rows, so each `name` must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, RangeBetween, testing::ValuesIn(between_rows),
                         [](const testing::TestParamInfo<between_row>& info) { return info.param.name; });

struct clip_row {
    const char* name;
    byte_range range;
    std::int64_t file_size;
    byte_range expected;
};

void PrintTo(const clip_row& row, std::ostream* os)
{
    *os << row.name;
}

class Clipped : public testing::TestWithParam<clip_row> {};

TEST_P(Clipped, KeepsThePartInsideTheFile)
{
    // `clipped` keeps only the part of the range that lies in [0, file_size).
    EXPECT_EQ(clipped(GetParam().range, GetParam().file_size), GetParam().expected);
}

// Worked cases: {-5, 10} ends at 5, so it becomes {0, 5}; {150, 10} starts past 100 and becomes
// the empty {100, 0}; {-50, 10} ends at -40 and becomes {0, 0}; the last row checks offsets above
// 4 GiB.
const std::vector<clip_row> clip_rows = {
    {"inside", {10, 20}, 100, {10, 20}},
    {"to_the_end", {90, 10}, 100, {90, 10}},
    {"past_the_end", {90, 50}, 100, {90, 10}},
    {"before_the_start", {-5, 10}, 100, {0, 5}},
    {"over_the_whole_file", {-5, 500}, 100, {0, 100}},
    {"after_the_end", {150, 10}, 100, {100, 0}},
    {"before_the_file", {-50, 10}, 100, {0, 0}},
    {"empty_file", {0, 10}, 0, {0, 0}},
    {"file_shrank_under_a_selection", {4 * GiB, GiB}, 4 * GiB + 100, {4 * GiB, 100}},
};

INSTANTIATE_TEST_SUITE_P(Table, Clipped, testing::ValuesIn(clip_rows),
                         [](const testing::TestParamInfo<clip_row>& info) { return info.param.name; });

// ---- Reading a range for a copy ----------------------------------------------------

using test::runs_layout;
using test::runs_size;

// The byte the runs file holds at offset k.
std::uint8_t runs_byte(std::int64_t k)
{
    // `runs_layout` pairs are half-open [from, to) runs of data; any offset outside every run is a
    // hole and reads as 0.
    for (const auto& [from, to] : runs_layout) {
        if (k >= from && k < to)
            return test::fixture_byte(k);
    }
    return 0;
}

// The first offset whose byte differs from the runs file's, or -1.
std::int64_t first_difference(const bytes& read, std::int64_t first)
{
    // The read buffer's byte i belongs to file offset first + i.
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] != runs_byte(first + static_cast<std::int64_t>(i)))
            return first + static_cast<std::int64_t>(i);
    }
    return -1;
}

using test::open_file;

struct read_row {
    const char* name;
    byte_range range;
    // On dense.bin every byte of the range is read, so this count applies only to sparse.bin.
    std::int64_t data_bytes;  // what is read where the file system reports holes
};

void PrintTo(const read_row& row, std::ostream* os)
{
    *os << row.name;
}

// By these numbers the first run ends at 1 MiB, so of `first_run_and_into_the_hole` only its first
// 100 bytes are data.
const std::vector<read_row> read_rows = {
    {"first_run_and_into_the_hole", {MiB - 100, 3 * MiB}, 100},
    {"starts_in_a_hole", {3145733, 2199552}, 102405},
    {"ends_in_a_hole", {5447680, 2097152}, 102400},
    {"hole_only", {2097152, 2097152}, 0},
    {"hole_edge_to_data_edge", {MiB, 4501504}, 300 * KiB},
    {"first_hole_to_the_end", {MiB, runs_size - MiB}, 300 * KiB + 64 * KiB},
    {"last_bytes", {runs_size - 10, 10}, 10},
    {"length_0", {5 * MiB, 0}, 0},
};

class ReadRange : public test::runs_files<read_row> {};

TEST_P(ReadRange, GivesTheBytesAndZerosForHolesReadingOnlyTheData)
{
    const read_row& row = GetParam();
    for (const char* name : {"sparse.bin", "dense.bin"}) {
        SCOPED_TRACE(name);
        const open_file file(dir->path(name));
        // Filled with a byte the holes do not hold, to see that they are written.
        bytes into(static_cast<std::size_t>(row.range.length), 0xA5);
        const range_read_result r = read_range(file.fd(), row.range, into);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(first_difference(into, row.range.first), -1);
        // dense.bin must be read whole. sparse.bin's count is held to `data_bytes` only when
        // `lseek` reports its holes; otherwise it reads like a dense file.
        if (std::string(name) == "dense.bin") {
            EXPECT_EQ(r.bytes_read, row.range.length);
        } else if (file.holes_reported(runs_size)) {
            EXPECT_EQ(r.bytes_read, row.data_bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadRange, testing::ValuesIn(read_rows),
                         [](const testing::TestParamInfo<read_row>& info) { return info.param.name; });

class ReadRangeRun : public testing::Test {
protected:
    test::temp_dir dir;
};

TEST_F(ReadRangeRun, ReportsProgressAfterEachReadAndEachHole)
{
    const std::string path = dir.path("sparse.bin");
    test::write_fixture_runs(path, runs_size, runs_layout);
    const open_file file(path);
    if (!file.holes_reported(runs_size))
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    // 7 MiB from 512 KiB: the rest of the first run in one read, the hole up to
    // 5 MiB at once, the 300 KiB run in one read, the hole to the range's end.
    std::vector<std::pair<std::int64_t, std::int64_t>> seen;
    bytes into(7 * MiB);
    // The progress reports trace the layout: 524,288 is 1 MiB - 512 KiB; 4,718,592 is 5 MiB - 512
    // KiB; the 300 KiB run adds 307,200; the last report reaches the full 7,340,032.
    const range_read_result r =
        read_range(file.fd(), {512 * KiB, 7 * MiB}, into, {},
                   [&](std::int64_t covered, std::int64_t total) { seen.emplace_back(covered, total); });
    EXPECT_FALSE(r.cancelled);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
        {524288, 7340032}, {4718592, 7340032}, {5025792, 7340032}, {7340032, 7340032}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ReadRangeRun, DataLongerThanOneReadIsReadInReadsOfTwoMebibytes)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, 5 * MiB, {{0, 5 * MiB}});
    const open_file file(path);
    std::vector<std::size_t> sizes;
    test::call_hooks hooks;
    // The hook records each request's size and then passes the call through to the real `pread`,
    // so the data read stays correct.
    hooks.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        sizes.push_back(size);
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    const test::scoped_hooks in_place(hooks);
    bytes into(5 * MiB - 3);
    EXPECT_FALSE(read_range(file.fd(), {3, 5 * MiB - 3}, into).cancelled);
    // 5 MiB - 3 = 5,242,877 bytes: two full 2,097,152-byte reads and a remainder of 1,048,573.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2097152, 2097152, 1048573}));
}

TEST_F(ReadRangeRun, CancelledFromTheProgressStopsAfterThatRead)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, copy_limit, {{0, copy_limit}});
    const open_file file(path);
    std::stop_source source;
    int calls = 0;
    bytes into(copy_limit);
    const range_read_result r = read_range(file.fd(), {0, copy_limit}, into, source.get_token(),
                                           [&](std::int64_t, std::int64_t) {
                                               ++calls;
                                               // The stop is requested inside the first report, so
                                               // `read_range` must check the token before its next
                                               // read. That gives one report, and the first 2 MiB
                                               // read is kept in `bytes_read`.
                                               source.request_stop();
                                           });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.bytes_read, 2097152);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReadRangeRun, CancelledBeforeItStartsReadsNothing)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    std::stop_source source;
    source.request_stop();
    bytes into(MiB);
    const range_read_result r = read_range(file.fd(), {0, MiB}, into, source.get_token());
    EXPECT_TRUE(r.cancelled);
    // With the stop already requested, no read is made.
    EXPECT_EQ(r.bytes_read, 0);
}

TEST_F(ReadRangeRun, AFileThatShrankIsReadBeyondItsEnd)
{
    // Shrunk under the job, or before it in what was a hole.
    const std::string path = dir.path("shrinking.bin");
    test::write_fixture_runs(path, 8 * MiB, {{0, 8 * MiB}});
    const open_file file(path);
    bytes into(8 * MiB);
    // The first progress report truncates the file to 3 MiB. The read that then reaches past 3 MiB
    // fails as reading beyond the end, instead of returning the hole's zeros.
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(path.c_str(), 3 * MiB), 0); };
    EXPECT_EQ(describe(io_error_of([&] { (void)read_range(file.fd(), {0, 8 * MiB}, into, {}, shrink); })),
              "100 Read beyond end of file");
    bytes tail(2 * MiB);
    // After the truncation the range 5 to 7 MiB lies wholly past the end, so it fails the same way
    // with no progress callback.
    EXPECT_EQ(describe(io_error_of([&] { (void)read_range(file.fd(), {5 * MiB, 2 * MiB}, tail); })),
              "100 Read beyond end of file");
}

TEST_F(ReadRangeRun, AFailedReadThrowsItsError)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    test::call_hooks hooks;
    hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
        // Every `pread` fails with EIO. The error is described as its code followed by its
        // message.
        errno = EIO;
        return -1;
    };
    const test::scoped_hooks in_place(hooks);
    bytes into(MiB);
    EXPECT_EQ(describe(io_error_of([&] { (void)read_range(file.fd(), {0, MiB}, into); })), "5 I/O error 5");
}

TEST_F(ReadRangeRun, ABufferOfAnotherSizeOrANegativeRangeIsRefused)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    bytes into(100);
    // The buffer must hold exactly `length` bytes, one more or one fewer is refused, and a
    // negative `first` is refused as well.
    EXPECT_THROW((void)read_range(file.fd(), {0, 101}, into), std::invalid_argument);
    EXPECT_THROW((void)read_range(file.fd(), {0, 99}, into), std::invalid_argument);
    EXPECT_THROW((void)read_range(file.fd(), {-1, 100}, into), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel
