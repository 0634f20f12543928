/*
 * Tests the file map and the range histogram. map_bins splits a file into near-equal bins of at
 * least a page, and sample_per_bin sets how many bytes the sampled map reads per bin.
 * sample_file_map and refine_file_map report one bin_summary per bin through a callback. Each
 * map_file fixture writes a sparse file from a layout, and the tests compare what the jobs report
 * against plain counts of the bytes. Preads and lseeks are recorded, failed or cut off through
 * scoped hooks, so the tests can check which bytes were read, how cancellation behaves, how a
 * shrinking file is handled and how read errors surface.
 */
#include "core/file_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bin_printers.h"
#include "test_files.h"

namespace vantrel {

namespace {

using bytes = std::vector<std::uint8_t>;
using test::describe;
using test::io_error_of;

using test::KiB;
using test::MiB;
constexpr std::int64_t most_pages_size = 549755813632;  // 2,147,483,647 pages of 256 bytes

// The expected read lists and byte counts below, such as the 2097152 bytes read before the first
// progress in EveryJob, depend on this size.
static_assert(job_read_size == 2 * MiB, "the reads below are laid out for reads of 2 MiB");

// ---- The bins ------------------------------------------------------------------------

struct bins_row {
    // Used as the GoogleTest parameter name, so it may hold only letters, digits and underscores.
    const char* name;
    std::int64_t size;
    // The bin count asked for; the rows show it is cut to one bin per whole page, to at most
    // 16384, and to at least one for a non-empty file.
    int wanted;
    // The count map_bins actually chose.
    int count;
    // The rows match first(bin) == floor(bin * size / count): for 1000 bytes in 3 bins, 1000 / 3 =
    // 333 and 2000 / 3 = 666.
    std::vector<std::pair<int, std::int64_t>> firsts;     // bin, its first offset
    // Offsets at both sides of bin edges, so that bin_of is checked as the inverse of first.
    std::vector<std::pair<std::int64_t, int>> offset_in;  // offset, the bin holding it
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the row's name for a
// failing parameter.
void PrintTo(const bins_row& row, std::ostream* os)
{
    *os << row.name;
}

// The most_pages rows reach offsets near 2^39, so first and bin_of must not overflow on bin *
// size. For most_pages_most_bins, 549755813632 / 16384 is 33554431.98, so first(1) floors to
// 33554431.
const std::vector<bins_row> bins_rows = {
    {"one_byte", 1, 1024, 1, {{0, 0}, {1, 1}}, {{0, 0}}},
    {"255_bytes", 255, 1024, 1, {{0, 0}, {1, 255}}, {{254, 0}}},
    {"one_page", 256, 1024, 1, {{1, 256}}, {{255, 0}}},
    {"257_bytes", 257, 1024, 1, {{1, 257}}, {{256, 0}}},
    {"511_bytes", 511, 1024, 1, {{1, 511}}, {{510, 0}}},
    {"two_pages", 512, 1024, 2, {{1, 256}, {2, 512}}, {{255, 0}, {256, 1}, {511, 1}}},
    {"1000_bytes_in_3", 1000, 3, 3, {{1, 333}, {2, 666}, {3, 1000}}, {{332, 0}, {333, 1}, {665, 1}, {666, 2}, {999, 2}}},
    {"1000_bytes_more_bins_than_bytes", 1000, 5000, 3, {{1, 333}, {3, 1000}}, {{999, 2}}},
    {"1000_bytes_one_bin", 1000, 1, 1, {{1, 1000}}, {{999, 0}}},
    {"one_gib",
     1073741824,
     1024,
     1024,
     {{1, 1048576}, {1023, 1072693248}, {1024, 1073741824}},
     {{1048575, 0}, {1048576, 1}, {1073741823, 1023}}},
    {"most_pages",
     most_pages_size,
     1000,
     1000,
     {{1, 549755813}, {2, 1099511627}, {999, 549206057818}, {1000, most_pages_size}},
     {{549755812, 0}, {549755813, 1}, {1099511626, 1}, {1099511627, 2}, {549206057817, 998}, {549206057818, 999},
      {most_pages_size - 1, 999}}},
    {"most_pages_most_bins",
     most_pages_size,
     1000000,
     16384,
     {{1, 33554431}, {2, 67108863}, {16383, 549722259200}, {16384, most_pages_size}},
     {{33554430, 0}, {33554431, 1}, {549722259199, 16382}, {549722259200, 16383}}},
    {"most_bins_of_pages", 16384 * 256 + 255, 20000, 16384, {{1, 256}, {16384, 16384 * 256 + 255}}, {{256, 1}}},
    {"no_bins_wanted", 1000, 0, 0, {{0, 0}}, {}},
    {"negative_bins_wanted", 1000, -5, 0, {{0, 0}}, {}},
    {"empty_file", 0, 1024, 0, {{0, 0}}, {}},
};

class MapBins : public testing::TestWithParam<bins_row> {};

// first and bin_of are checked only at the listed points; the next test checks every bin's edges.
TEST_P(MapBins, SplitTheFileExactly)
{
    const bins_row& row = GetParam();
    const map_bins bins(row.size, row.wanted);
    ASSERT_EQ(bins.count(), row.count);
    for (const auto& [bin, first] : row.firsts)
        EXPECT_EQ(bins.first(bin), first) << "bin " << bin;
    for (const auto& [offset, bin] : row.offset_in)
        EXPECT_EQ(bins.bin_of(offset), bin) << "offset " << offset;
}

// Holds for every row: bins tile [0, size) with no gap, and their lengths differ by at most one
// byte.
TEST_P(MapBins, EveryBinHoldsItsOwnEdgesAndAPageOrMore)
{
    const bins_row& row = GetParam();
    const map_bins bins(row.size, row.wanted);
    // A map with no bins, whether from a zero, negative or empty request, must still report a file
    // size of zero.
    if (bins.count() == 0) {
        EXPECT_EQ(bins.file_size(), 0);
        return;
    }
    EXPECT_EQ(bins.file_size(), row.size);
    EXPECT_EQ(bins.first(0), 0);
    EXPECT_EQ(bins.end(bins.count() - 1), row.size);
    const std::int64_t shortest = bins.length(0);
    for (int bin = 0; bin < bins.count(); ++bin) {
        ASSERT_EQ(bins.bin_of(bins.first(bin)), bin);
        ASSERT_EQ(bins.bin_of(bins.end(bin) - 1), bin);
        // A file shorter than a page gets a single bin of the whole file, so the lower bound is
        // the file size rather than 256.
        ASSERT_GE(bins.length(bin), std::min<std::int64_t>(row.size, 256));
        // Each length is compared with bin 0's, so lengths of both n and n + 1 pass but a spread
        // of two does not.
        ASSERT_LE(std::abs(bins.length(bin) - shortest), 1) << "bin " << bin;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapBins, testing::ValuesIn(bins_rows),
                         [](const testing::TestParamInfo<bins_row>& info) { return info.param.name; });

// Bins run from 0 to count() - 1. first(count()) is allowed, as the end of the last bin, but
// end(count()) is not. Offsets run from 0 to size - 1.
TEST(MapBinsErrors, BinsAndOffsetsOutsideTheMapAreRefused)
{
    const map_bins bins(1000, 3);
    EXPECT_THROW((void)bins.first(-1), std::invalid_argument);
    EXPECT_THROW((void)bins.first(4), std::invalid_argument);
    EXPECT_THROW((void)bins.end(3), std::invalid_argument);
    EXPECT_THROW((void)bins.bin_of(-1), std::invalid_argument);
    EXPECT_THROW((void)bins.bin_of(1000), std::invalid_argument);
    // An empty map allows only first(0), which returns 0 in the rows above.
    const map_bins none(0, 1024);
    EXPECT_THROW((void)none.first(1), std::invalid_argument);
    EXPECT_THROW((void)none.bin_of(0), std::invalid_argument);
}

struct sample_row {
    std::int64_t size;
    int wanted;
    std::int64_t sample;
};

// Printed by its fields: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const sample_row& row, std::ostream* os)
{
    *os << row.size << " bytes, " << row.wanted << " bins";
}

class SamplePerBin : public testing::TestWithParam<sample_row> {};

// The rows show sample = min(65536, 67108864 / count), floored. For 2000 bins, 67108864 / 2000 =
// 33554.4, so 33554. For 16384 bins it is 4096. An empty map samples nothing.
TEST_P(SamplePerBin, Is64KiBOrWhat64MiBAllowsEachBin)
{
    EXPECT_EQ(sample_per_bin(map_bins(GetParam().size, GetParam().wanted)), GetParam().sample);
}

INSTANTIATE_TEST_SUITE_P(Bins, SamplePerBin,
                         testing::Values(sample_row{1000, 1024, 65536}, sample_row{most_pages_size, 1024, 65536},
                                         sample_row{most_pages_size, 2000, 33554},
                                         sample_row{most_pages_size, 16384, 4096}, sample_row{0, 1024, 0}),
                         [](const testing::TestParamInfo<sample_row>& info) {
                             // Builds names like size1000_bins1024. Two rows share
                             // most_pages_size, so the bin count keeps the names unique.
                             return "size" + std::to_string(info.param.size) + "_bins" +
                                    std::to_string(info.param.wanted);
                         });

// ---- Files to map --------------------------------------------------------------------

using test::random_bytes;

// Repeats `piece` cyclically until exactly n bytes, cutting the last copy short when n is not a
// multiple of its length.
bytes repeated(const std::string& piece, std::int64_t n)
{
    bytes out;
    while (static_cast<std::int64_t>(out.size()) < n)
        out.push_back(static_cast<std::uint8_t>(piece[out.size() % piece.size()]));
    return out;
}

const std::string english = "The map colours each bin of the file by what its bytes are.\n";
// "Příliš žluťoučký kůň úpěl ďábelské ódy." in code page 1250.
const std::string czech_1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y.\n";
// The length is given because the first byte is NUL, which the char-pointer constructor would stop
// at.
const std::string four_values = std::string("\x00\x01\x02\xFF", 4);

struct patch {
    std::int64_t offset;
    bytes content;
};

// A file of `size` bytes: a hole but for the patches.
struct file_layout {
    std::int64_t size;
    std::vector<patch> patches;
};

// An open descriptor on a file written from a layout, closed at the end.
class map_file {
public:
    // Every map_file writes mapped.bin in the given directory, so a directory holds one of these
    // at a time.
    map_file(const test::temp_dir& dir, const file_layout& layout) : path_(dir.path("mapped.bin")), size_(layout.size)
    {
        // The file starts as a hole of the full size; only the patches written below become data.
        test::make_sparse_file(path_, layout.size, 0, {});
        const int out = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        for (const patch& p : layout.patches)
            EXPECT_EQ(::pwrite(out, p.content.data(), p.content.size(), static_cast<off_t>(p.offset)),
                      static_cast<ssize_t>(p.content.size()));
        ::close(out);
        // The jobs get a separate read-only descriptor, opened after the writer is closed.
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    // The destructor closes only fd_; the writer descriptor was closed in the constructor.
    ~map_file() { ::close(fd_); }
    map_file(const map_file&) = delete;
    map_file& operator=(const map_file&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::int64_t size() const { return size_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    // Whether the file system reports the file's holes (so that reads can be held
    // to the data).
    [[nodiscard]] bool holes_reported() const { return ::lseek(fd_, 0, SEEK_HOLE) < size_; }

private:
    std::string path_;
    std::int64_t size_;
    int fd_ = -1;
};

// What a map job reported: the bins in the order told, and their summaries.
struct reports {
    std::vector<int> bins;
    std::vector<bin_summary> summaries;

    // The callback keeps `this`, so the reports object must outlive the job and stay where it is
    // while the job runs.
    [[nodiscard]] bin_report collector()
    {
        // Bins and summaries are appended in call order, so r.bins checks the order the job
        // reported, not only the set.
        return [this](int bin, const bin_summary& s) {
            bins.push_back(bin);
            summaries.push_back(s);
        };
    }
};

// The expected report order: 0, 1, ..., n - 1.
std::vector<int> first_bins(int n)
{
    std::vector<int> out;
    for (int bin = 0; bin < n; ++bin)
        out.push_back(bin);
    return out;
}

using read_list = std::vector<std::pair<std::int64_t, std::int64_t>>;  // offset, length

// Hooks that record every pread (offset and length), letting it through.
test::call_hooks recording_preads(read_list& reads)
{
    test::call_hooks hooks;
    // `reads` is captured by reference and must outlive the hooks.
    hooks.pread = [&reads](int fd, void* buffer, std::size_t size, off_t offset) {
        reads.emplace_back(offset, static_cast<std::int64_t>(size));
        // Passes through to the real pread, so the job still sees real data and real errors.
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    return hooks;
}

// Replaces pread with the given function for as long as the scoped hooks it is put in stay alive.
test::call_hooks pread_hook(std::function<ssize_t(int, void*, std::size_t, off_t)> pread)
{
    test::call_hooks hooks;
    hooks.pread = std::move(pread);
    return hooks;
}

// ---- The map of a file with a bin of each kind --------------------------------------

// Eight bins of 128 KiB: zeros, text, random, a run of four values, a hole, a hole
// then random bytes, 1250 text, and 4 KiB of random bytes before a hole to the end.
constexpr std::int64_t bin_size = 128 * KiB;

// Bin 5's random bytes begin at 720896, halfway into the bin. Bin 7's 4 KiB begin at 917504, so
// 126976 bytes of hole run to the end at 1048576.
file_layout kinds_layout()
{
    return {8 * bin_size,
            {{0, bytes(bin_size, 0)},
             {bin_size, repeated(english, bin_size)},
             {2 * bin_size, random_bytes(bin_size, 1)},
             {3 * bin_size, repeated(four_values, bin_size)},
             {5 * bin_size + 64 * KiB, random_bytes(64 * KiB, 2)},
             {6 * bin_size, repeated(czech_1250, bin_size)},
             {7 * bin_size, random_bytes(4 * KiB, 3)}}};
}

// Bin 5 is high entropy even though half of it is hole, and bin 4, which is all hole, is classed
// as hole, not zeros.
const std::vector<bin_class> kinds_classes = {bin_class::zeros,       bin_class::text, bin_class::high_entropy,
                                              bin_class::low_entropy, bin_class::hole, bin_class::high_entropy,
                                              bin_class::text,        bin_class::high_entropy};
// The hole bytes per bin: 131072 - 65536 for bin 5 and 131072 - 4096 for bin 7.
const std::vector<std::int64_t> kinds_holes = {0, 0, 0, 0, 131072, 65536, 0, 126976};

// Every test here reads hole offsets, so it is skipped where SEEK_HOLE finds no hole before the
// end.
class KindsMap : public testing::Test {
protected:
    void SetUp() override
    {
        // The file always has holes, so SEEK_HOLE returns the file's end only when the file system
        // hides them.
        if (!file.holes_reported())
            GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    }

    // Members are built in order: dir must exist before file writes into it.
    test::temp_dir dir;
    map_file file{dir, kinds_layout()};
    // 1 MiB in 8 bins, so each bin is exactly bin_size and the bin edges match the layout's.
    const map_bins bins{8 * bin_size, 8};
};

// One class per reported summary, in report order.
std::vector<bin_class> classes_of(const reports& r)
{
    std::vector<bin_class> out;
    for (const bin_summary& s : r.summaries)
        out.push_back(s.kind);
    return out;
}

std::vector<std::int64_t> holes_of(const reports& r)
{
    std::vector<std::int64_t> out;
    for (const bin_summary& s : r.summaries)
        out.push_back(s.hole_bytes);
    return out;
}

std::vector<std::int64_t> counted_of(const reports& r)
{
    std::vector<std::int64_t> out;
    for (const bin_summary& s : r.summaries)
        out.push_back(s.data_counted);
    return out;
}

// sample_per_bin is 65536 here, half of each bin.
TEST_F(KindsMap, FirstPictureReadsTheMiddleOfEachBinsDataAndNoHole)
{
    reports r;
    read_list reads;
    map_result result;
    {
        // Only preads made while the hooks are in scope are recorded; the hooks end before the
        // checks.
        const test::scoped_hooks hooks(recording_preads(reads));
        // Called without a stop token or a progress callback.
        result = sample_file_map(file.fd(), bins, r.collector());
    }
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(r.bins, first_bins(8));
    EXPECT_EQ(classes_of(r), kinds_classes);
    EXPECT_EQ(holes_of(r), kinds_holes);
    EXPECT_EQ(counted_of(r), (std::vector<std::int64_t>{65536, 65536, 65536, 65536, 0, 65536, 65536, 4096}));
    // The middle 64 KiB of each bin's data; bin 5's and bin 7's data whole; the
    // last byte once, to see that the file still ends where it did.
    std::sort(reads.begin(), reads.end());
    // Sorted first, because the test requires the set of reads, not their order. Middles: bin 0 at
    // (131072 - 65536) / 2 = 32768, bin 1 at 131072 + 32768 = 163840, and so on. Bin 4 is all hole
    // and is not read.
    EXPECT_EQ(reads, (read_list{{32768, 65536},
                                {163840, 65536},
                                {294912, 65536},
                                {425984, 65536},
                                {720896, 65536},
                                {819200, 65536},
                                {917504, 4096},
                                {1048575, 1}}));
    // Six middles of 65536, bin 7's 4096, and the one last byte: 393216 + 4096 + 1.
    EXPECT_EQ(result.bytes_read, 397313);
}

TEST_F(KindsMap, RefinementReadsEachDataByteOnceAndCountsTheHoles)
{
    reports r;
    read_list reads;
    map_result result;
    {
        const test::scoped_hooks hooks(recording_preads(reads));
        // Unlike the sampled map, this job reads whole runs of data. Adjacent bins share a read,
        // and no read runs into a hole.
        result = refine_file_map(file.fd(), bins, r.collector());
    }
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(r.bins, first_bins(8));
    EXPECT_EQ(classes_of(r), kinds_classes);
    EXPECT_EQ(holes_of(r), kinds_holes);
    EXPECT_EQ(counted_of(r), (std::vector<std::int64_t>{131072, 131072, 131072, 131072, 0, 65536, 131072, 4096}));
    // Bins 0 to 3 are one run of 524288 bytes. The second read runs from bin 5's data at 720896 to
    // the end of bin 7's data at 921600, across the bin edges at 786432 and 917504. Each read is
    // under job_read_size.
    EXPECT_EQ(reads, (read_list{{0, 524288}, {720896, 200704}, {1048575, 1}}));
    // 524288 + 200704 + 1: every data byte once, plus the last byte.
    EXPECT_EQ(result.bytes_read, 724993);
    // Zeros and the run of four values: 0 and 2 bits per byte exactly.
    EXPECT_EQ(r.summaries[0].bits_per_byte, 0.0F);
    // The four values appear equally often, 32768 times each in 131072 bytes, so the entropy is
    // log2(4) exactly.
    EXPECT_EQ(r.summaries[3].bits_per_byte, 2.0F);
}

TEST_F(KindsMap, ProgressAfterEachBinOrReadOrHole)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> told;
    // Records (covered, total) for each call. total is the file size, 1048576.
    const job_progress progress = [&](std::int64_t covered, std::int64_t total) { told.emplace_back(covered, total); };
    (void)sample_file_map(file.fd(), bins, [](int, const bin_summary&) {}, {}, progress);
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
    // The sampled map reports once per bin, covering the whole bin, including bin 4, which it
    // never reads.
    for (std::int64_t bin = 1; bin <= 8; ++bin)
        expected.emplace_back(bin * bin_size, 1048576);
    EXPECT_EQ(told, expected);

    told.clear();
    (void)refine_file_map(file.fd(), bins, [](int, const bin_summary&) {}, {}, progress);
    // Refinement reports after the read ending at 524288, after the hole of bin 4 and bin 5's
    // first half up to 720896, after the read ending at 921600, and after the final hole. The
    // extra last-byte read gets no call of its own.
    EXPECT_EQ(told, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                        {524288, 1048576}, {720896, 1048576}, {921600, 1048576}, {1048576, 1048576}}));
}

// ---- Against a plain count of each bin -------------------------------------------

// 5 MiB and 1,234 bytes in 7 bins of about 749 KiB, so that reads of 2 MiB end
// inside bins: random bytes, text, a run of four values, a hole of 1 MiB, text
// in 1250.
constexpr std::int64_t odd_size = 5 * MiB + 1234;
// The hole covers the end of bin 4 and the start of bin 5. Bin 4 starts at floor(4 * 5244114 / 7)
// = 2996636 and bin 5 at 3745795, so both hold data and hole.
constexpr std::int64_t odd_hole_start = 3 * MiB;
constexpr std::int64_t odd_hole_end = 4 * MiB;

// Random data to 1348576, English text to 2 MiB + 12345, four values to 3 MiB, no patch over the
// hole, and text in code page 1250 from 4 MiB to the end.
file_layout odd_layout()
{
    return {odd_size,
            {{0, random_bytes(MiB + 300000, 4)},
             {MiB + 300000, repeated(english, MiB - 300000 + 12345)},
             {2 * MiB + 12345, repeated(four_values, MiB - 12345)},
             {odd_hole_end, repeated(czech_1250, odd_size - odd_hole_end)}}};
}

// Half-open, matching the patches: byte 3 MiB is hole, byte 4 MiB is data.
bool in_odd_hole(std::int64_t k)
{
    return k >= odd_hole_start && k < odd_hole_end;
}

// The summary of the bytes `data` and `hole` beside them, counted plainly; the
// class by summarize_bin (tested with literal blocks on its own).
bin_summary plain_summary(const bytes& data, std::int64_t hole)
{
    // Zero-initialized by the empty braces; each byte adds one to its count, and the class then
    // comes from the same counts the job would have.
    byte_histogram counts{};
    for (const std::uint8_t b : data)
        counts[b] += 1;
    return summarize_bin(counts, hole);
}

// The Shannon entropy in bits per byte, sum of -p * log2(p) over the byte values seen, computed in
// double as a check on the job's float.
double plain_entropy(const bytes& data)
{
    std::vector<double> counts(256, 0.0);
    for (const std::uint8_t b : data)
        counts[b] += 1;
    double bits = 0;
    // Values that never occur add nothing, and log2(0) is never computed.
    for (const double c : counts) {
        if (c > 0)
            bits -= c / static_cast<double>(data.size()) * std::log2(c / static_cast<double>(data.size()));
    }
    return bits;
}

// Skipped like KindsMap, since the expected hole bytes assume the file system reports the hole.
class OddMap : public testing::Test {
protected:
    void SetUp() override
    {
        if (!file.holes_reported())
            GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
        // Read in full, holes as zeros, after the skip check, so the expected counts index it by
        // file offset.
        content = test::read_whole_file(file.path());
    }

    // The data bytes of bin `bin`, in order, and the bytes of it in the hole.
    std::pair<bytes, std::int64_t> bin_data(int bin) const
    {
        bytes data;
        std::int64_t hole = 0;
        // Walks each offset of the bin, counting hole offsets and keeping data bytes in file
        // order.
        for (std::int64_t k = bins.first(bin); k < bins.end(bin); ++k) {
            if (in_odd_hole(k))
                ++hole;
            else
                data.push_back(content[static_cast<std::size_t>(k)]);
        }
        return {data, hole};
    }

    test::temp_dir dir;
    map_file file{dir, odd_layout()};
    // 7 bins do not divide 5244114 bytes, so bin edges fall at odd offsets, and some 2 MiB reads
    // end inside a bin.
    const map_bins bins{odd_size, 7};
    bytes content;
};

TEST_F(OddMap, RefinedBinsEqualAPlainCountOfEachBin)
{
    reports r;
    // Summaries are compared in full, kind, entropy, hole bytes and data counted, against the same
    // bytes counted one at a time.
    const map_result result = refine_file_map(file.fd(), bins, r.collector());
    ASSERT_EQ(r.bins, first_bins(7));
    for (int bin = 0; bin < 7; ++bin) {
        const auto [data, hole] = bin_data(bin);
        EXPECT_EQ(r.summaries[bin], plain_summary(data, hole)) << "bin " << bin;
        EXPECT_NEAR(r.summaries[bin].bits_per_byte, plain_entropy(data), 1e-5) << "bin " << bin;
    }
    // The data runs to the end of the file, so the total is exactly the data bytes: 5244114 -
    // 1048576.
    EXPECT_EQ(result.bytes_read, odd_size - MiB);
}

TEST_F(OddMap, SampledBinsEqualAPlainCountOfTheMiddleOfTheirData)
{
    reports r;
    (void)sample_file_map(file.fd(), bins, r.collector());
    ASSERT_EQ(r.bins, first_bins(7));
    for (int bin = 0; bin < 7; ++bin) {
        const auto [data, hole] = bin_data(bin);
        // Every bin here holds more than 65536 data bytes, the smallest being bin 4 at 3145728 -
        // 2996636 = 149092, so skip is never negative.
        const std::ptrdiff_t skip = (static_cast<std::ptrdiff_t>(data.size()) - 65536) / 2;
        // The middle is taken from the data with hole bytes removed, so in bins 4 and 5 it does
        // not sit at the middle of the bin's offsets.
        const bytes middle(data.begin() + skip, data.begin() + skip + 65536);
        EXPECT_EQ(r.summaries[bin], plain_summary(middle, hole)) << "bin " << bin;
    }
}

TEST_F(OddMap, WhereHolesCannotBeToldEverythingIsDataAndRead)
{
    test::call_hooks hooks;
    // Every lseek fails, SEEK_DATA and SEEK_HOLE alike, so the job cannot locate the hole.
    hooks.lseek = [](int, off_t, int) -> off_t {
        errno = EINVAL;
        return -1;
    };
    const test::scoped_hooks scoped(hooks);
    reports r;
    const map_result result = refine_file_map(file.fd(), bins, r.collector());
    ASSERT_EQ(r.bins, first_bins(7));
    for (int bin = 0; bin < 7; ++bin) {
        // The hole's bytes are counted as real zeros, and the expected hole count is 0.
        const bytes whole(content.begin() + bins.first(bin), content.begin() + bins.end(bin));
        EXPECT_EQ(r.summaries[bin], plain_summary(whole, 0)) << "bin " << bin;
    }
    // With no holes known, every byte is read, the hole's megabyte included.
    EXPECT_EQ(result.bytes_read, odd_size);
}

// ---- The largest file the viewer opens ------------------------------------------

TEST(LargestFileMap, HolesAreNeverReadAndTheOffsetsHold)
{
    // 2,147,483,647 pages: 4 KiB of random bytes at the start, and from the last
    // 4 KiB block of the file to its end (7,936 bytes: the size is 3,840 past a
    // multiple of 4,096), a hole between.
    const test::temp_dir dir;
    // The file's last byte is data, so no separate last-byte read is added to the totals below.
    const map_file file(dir, {most_pages_size,
                              {{0, random_bytes(4096, 5)}, {most_pages_size - 7936, random_bytes(7936, 6)}}});
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    const map_bins bins(most_pages_size, 1000);
    // A braced list of the two functions gives an initializer_list of function pointers. Calls
    // through a pointer do not see default arguments, so all five are passed.
    for (const auto job : {sample_file_map, refine_file_map}) {
        reports r;
        // 1000 bins take 65536 sample bytes each, more than the data in bin 0 or bin 999, so both
        // jobs read the same bytes.
        const map_result result = job(file.fd(), bins, r.collector(), {}, {});
        ASSERT_EQ(r.bins, first_bins(1000));
        // 4096 + 7936: the hole of about 549 GB is never read.
        EXPECT_EQ(result.bytes_read, 12032);
        EXPECT_EQ(r.summaries[0].kind, bin_class::high_entropy);
        // Bin 0 is 549755813 bytes long, and 4096 of them are data.
        EXPECT_EQ(r.summaries[0].hole_bytes, 549751717);
        EXPECT_EQ(r.summaries[0].data_counted, 4096);
        // Bins 1 and 998 are each 549755814 bytes of hole, no data and zero entropy.
        EXPECT_EQ(r.summaries[1], (bin_summary{bin_class::hole, 0.0F, 549755814, 0}));
        EXPECT_EQ(r.summaries[998], (bin_summary{bin_class::hole, 0.0F, 549755814, 0}));
        EXPECT_EQ(r.summaries[999].kind, bin_class::high_entropy);
        // Bin 999 runs from 549206057818 to the end, 549755814 bytes, of which 7936 are data.
        EXPECT_EQ(r.summaries[999].hole_bytes, 549747878);
        EXPECT_EQ(r.summaries[999].data_counted, 7936);
    }
}

// ---- Cancel, a shrinking file, a failing read: every job ------------------------

// A job run over the whole of a file of `size` bytes: the map's bins are of 1 MiB.
struct job_kind {
    const char* name;
    // A single signature, so the three jobs share one test. Map jobs use size / MiB bins, so the
    // size should be a whole number of MiB.
    std::function<std::pair<bool, std::int64_t>(int fd, std::int64_t size, std::stop_token stop,
                                                const job_progress& progress)>
        run;  // cancelled, bytes read
};

void PrintTo(const job_kind& kind, std::ostream* os)
{
    *os << kind.name;
}

// Each entry discards summaries and keeps only whether the job was cancelled and how many bytes it
// read.
const std::vector<job_kind> job_kinds = {
    {"sampled_map",
     [](int fd, std::int64_t size, std::stop_token stop, const job_progress& progress) {
         const map_result r =
             sample_file_map(fd, map_bins(size, static_cast<int>(size / MiB)), [](int, const bin_summary&) {},
                             std::move(stop), progress);
         return std::pair{r.cancelled, r.bytes_read};
     }},
    {"refined_map",
     [](int fd, std::int64_t size, std::stop_token stop, const job_progress& progress) {
         const map_result r =
             refine_file_map(fd, map_bins(size, static_cast<int>(size / MiB)), [](int, const bin_summary&) {},
                             std::move(stop), progress);
         return std::pair{r.cancelled, r.bytes_read};
     }},
    {"histogram",
     [](int fd, std::int64_t size, std::stop_token stop, const job_progress& progress) {
         // The histogram job counts the whole file, from offset 0 over `size` bytes.
         const histogram_result r = histogram_of_range(fd, size, 0, size, std::move(stop), progress);
         return std::pair{r.cancelled, r.bytes_read};
     }},
};

class EveryJob : public testing::TestWithParam<job_kind> {
protected:
    test::temp_dir dir;
};

TEST_P(EveryJob, CancelledBeforeItStartsReadsNothing)
{
    const map_file file(dir, {16 * MiB, {{0, random_bytes(16 * MiB, 7)}}});
    std::stop_source source;
    // The stop is requested before the job starts, so the job must check the token before its
    // first read.
    source.request_stop();
    // No progress callback is passed, and the result must be cancelled with 0 bytes read.
    EXPECT_EQ(GetParam().run(file.fd(), file.size(), source.get_token(), {}), (std::pair<bool, std::int64_t>{true, 0}));
}

TEST_P(EveryJob, CancelledFromTheProgressStopsBeforeTheNextRead)
{
    // 16 bins of 1 MiB: the first picture reads 64 KiB of the first, the others
    // their first 2 MiB read.
    const map_file file(dir, {16 * MiB, {{0, random_bytes(16 * MiB, 7)}}});
    std::stop_source source;
    int told = 0;
    // The first progress call requests a stop, and the job must not read again after it.
    const auto result = GetParam().run(file.fd(), file.size(), source.get_token(), [&](std::int64_t, std::int64_t) {
        ++told;
        source.request_stop();
    });
    EXPECT_TRUE(result.first);
    // 65536 bytes are read for the sampled map's first bin, and one 2 MiB read for the other two
    // jobs.
    EXPECT_EQ(result.second, std::string(GetParam().name) == "sampled_map" ? 65536 : 2097152);
    // The job reports progress once and makes no further call after seeing the stop.
    EXPECT_EQ(told, 1);
}

TEST_P(EveryJob, AFileThatShrinksIsReadBeyondItsEnd)
{
    const map_file file(dir, {8 * MiB, {{0, random_bytes(8 * MiB, 8)}}});
    // Each progress call cuts the file to 3 MiB while the job still expects 8 MiB; truncating
    // again to the same size leaves it as is.
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(file.path().c_str(), 3 * MiB), 0); };
    // The job reports the short file as an I/O error rather than counting fewer bytes.
    EXPECT_EQ(describe(io_error_of([&] { (void)GetParam().run(file.fd(), 8 * MiB, {}, shrink); })),
              "100 Read beyond end of file");
}

TEST_P(EveryJob, AFileThatShrankInAHoleIsReadBeyondItsEnd)
{
    // Measured at 100 MiB with data in its first MiB; now 1 MiB long.
    const map_file file(dir, {MiB, {{0, random_bytes(MiB, 9)}}});
    // The job is told the file is 100 MiB, but everything past 1 MiB is missing. The job must
    // still raise the error even though the missing range reads as no data rather than as a short
    // read.
    EXPECT_EQ(describe(io_error_of([&] { (void)GetParam().run(file.fd(), 100 * MiB, {}, {}); })),
              "100 Read beyond end of file");
}

TEST_P(EveryJob, AFailedReadThrowsItsError)
{
    const map_file file(dir, {5 * MiB, {{0, random_bytes(5 * MiB, 10)}}});
    int reads = 0;
    // Only the second pread fails; the others go to the real call.
    const test::scoped_hooks hooks(pread_hook([&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        // For a 5 MiB file, the second read is the second 2 MiB run, or the second bin's sample
        // for the sampled map.
        if (++reads == 2) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    }));
    // The errno of the failed read is carried in the error, and its description is checked as a
    // string.
    EXPECT_EQ(describe(io_error_of([&] { (void)GetParam().run(file.fd(), file.size(), {}, {}); })), "5 I/O error 5");
    // The failing read is not retried, and nothing is read after it.
    EXPECT_EQ(reads, 2);
}

INSTANTIATE_TEST_SUITE_P(Jobs, EveryJob, testing::ValuesIn(job_kinds),
                         [](const testing::TestParamInfo<job_kind>& info) { return info.param.name; });

TEST(RefineCancel, ReportsTheBinsCompletedBeforeTheStop)
{
    const test::temp_dir dir;
    const map_file file(dir, {16 * MiB, {{0, random_bytes(16 * MiB, 11)}}});
    std::stop_source source;
    reports r;
    // A stop is requested at each progress call, and the first call comes after the first 2 MiB
    // read.
    const map_result result = refine_file_map(file.fd(), map_bins(16 * MiB, 16), r.collector(), source.get_token(),
                                              [&](std::int64_t, std::int64_t) { source.request_stop(); });
    EXPECT_TRUE(result.cancelled);
    // The first read covers bins 0 and 1 of 1 MiB each, and both are reported before the job
    // stops.
    EXPECT_EQ(r.bins, first_bins(2));
}

// ---- The histogram of a range -----------------------------------------------------

struct range_row {
    const char* name;
    std::int64_t first;
    std::int64_t length;
    // An upper bound: the job may read less, as long as it reads no hole byte.
    std::int64_t most_read;  // where the file system reports holes
};

void PrintTo(const range_row& row, std::ostream* os)
{
    *os << row.name;
}

// Over the file of OddMap: data to 3 MiB, a hole to 4 MiB, data to the end.
const std::vector<range_row> range_rows = {
    {"whole_file", 0, odd_size, odd_size - MiB},
    {"one_page", 1048576 + 300000, 256, 256},
    {"across_a_read", 2 * MiB - 10, 20, 20},
    {"into_the_hole", 3 * MiB - 100, 200, 100},
    {"across_the_hole", 3 * MiB - 100, MiB + 200, 200},
    {"inside_the_hole", 3 * MiB + 10, 1000, 0},
    {"last_byte", odd_size - 1, 1, 1},
    {"nothing", 1000, 0, 0},
    {"nothing_at_the_end", odd_size, 0, 0},
};

class RangeHistogram : public testing::TestWithParam<range_row> {
protected:
    test::temp_dir dir;
};

// A fresh OddMap file per row, in this test's own directory.
TEST_P(RangeHistogram, EqualsAPlainCountAndReadsNoHole)
{
    const map_file file(dir, odd_layout());
    // The hole reads as zeros, so expected counts include a zero for every hole byte in the range.
    const bytes content = test::read_whole_file(file.path());
    const range_row& row = GetParam();
    byte_histogram expected{};
    // An empty range leaves expected all zero.
    for (std::int64_t k = row.first; k < row.first + row.length; ++k)
        expected[content[static_cast<std::size_t>(k)]] += 1;

    // Called without a stop token or progress callback; the counts must include the hole's zeros
    // even though those bytes are not read.
    const histogram_result result = histogram_of_range(file.fd(), odd_size, row.first, row.length);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.counts, expected);
    // Where holes are hidden, the hole is read as data, so only the counts are checked.
    if (file.holes_reported()) {
        EXPECT_LE(result.bytes_read, row.most_read);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeHistogram, testing::ValuesIn(range_rows),
                         [](const testing::TestParamInfo<range_row>& info) { return info.param.name; });

TEST(RangeHistogramCounts, AHolesZerosBesideItsData)
{
    // "ab" then a hole of 8 KiB, then "b".
    const test::temp_dir dir;
    // 12290 bytes: "ab" at 0, "b" at 12288, and nothing written elsewhere.
    const map_file file(dir, {8194 + 4096, {{0, {'a', 'b'}}, {12288, {'b'}}}});
    const histogram_result result = histogram_of_range(file.fd(), file.size(), 0, file.size());
    byte_histogram expected{};
    expected['a'] = 1;
    expected['b'] = 2;
    // All bytes but the three written: 12290 - 3 = 12287, the hole and the unwritten last byte
    // alike.
    expected[0] = 12287;
    EXPECT_EQ(result.counts, expected);
}

struct bad_range_row {
    const char* name;
    std::int64_t first;
    std::int64_t length;
};

class BadRange : public testing::TestWithParam<bad_range_row> {};

TEST_P(BadRange, IsRefusedBeforeAnyRead)
{
    // Every pread is counted and returns 0, so any read before the check would show up here.
    int reads = 0;
    // fd -1 and a size of 1000 are passed below; nothing should reach this hook.
    const test::scoped_hooks hooks(pread_hook([&](int, void*, std::size_t, off_t) -> ssize_t {
        ++reads;
        return 0;
    }));
    // The range is checked against the given size before the descriptor is used.
    EXPECT_THROW((void)histogram_of_range(-1, 1000, GetParam().first, GetParam().length), std::invalid_argument);
    EXPECT_EQ(reads, 0);
}

// A range must fit in [0, size]. first == size with length 0 is allowed (nothing_at_the_end), but
// first past the size is refused even when empty. 10 + INT64_MAX is past the end although the sum
// overflows int64_t.
INSTANTIATE_TEST_SUITE_P(Ranges, BadRange,
                         testing::Values(bad_range_row{"negative_first", -1, 10},
                                         bad_range_row{"negative_length", 10, -1},
                                         bad_range_row{"past_the_end", 990, 11},
                                         bad_range_row{"first_past_the_end", 1001, 0},
                                         bad_range_row{"huge_length", 10, INT64_MAX}),
                         [](const testing::TestParamInfo<bad_range_row>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
