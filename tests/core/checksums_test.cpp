/*
 * Tests compute_checksums, which sums a byte range of an open file with CRC-32, SHA-256 and XXH3.
 * The tests cover known values from the command-line tools, ranges of a sparse file checked
 * against the same bytes written dense, each sum computed alone, lseek that cannot report holes,
 * and the run's progress, cancellation, shrinking file, failing read and negative range. Each call
 * goes through sums_of, which builds a checksum_request from an open_file's descriptor, so the
 * file must be open for the whole call. Results are compared as one text built by texts, and read
 * or seek behaviour is changed through scoped_hooks objects declared before the call they affect.
 */
#include "core/checksums.h"

#include <gtest/gtest.h>

#include <cerrno>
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

#include "runs_files.h"
#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::describe;
using test::io_error_of;
using test::runs;

using test::GiB;
using test::KiB;
using test::MiB;

// The three flags are in the order crc32, sha256, xxh3, the same order texts prints them in;
// all_three is also the default choice of sums_of.
constexpr checksum_choice all_three{true, true, true};
constexpr checksum_choice crc32_alone{true, false, false};
constexpr checksum_choice sha256_alone{false, true, false};
constexpr checksum_choice xxh3_alone{false, false, true};

// "crc32 sha256 xxh3" in the tools' text, "-" for a sum not computed.
std::string texts(const checksum_values& v)
{
    // Each sum in checksum_values is optional. The tests below expect a cancelled run to leave all
    // three empty, which prints as "- - -".
    return (v.crc32 ? crc32_text(*v.crc32) : "-") + " " + (v.sha256 ? sha256_text(*v.sha256) : "-") + " " +
           (v.xxh3 ? xxh3_text(*v.xxh3) : "-");
}

using test::open_file;

// A default-constructed std::stop_token has no stop state, so a call that passes no token can
// never be cancelled. The progress callback defaults to an empty job_progress.
checksum_result sums_of(const open_file& file, const byte_range& range, checksum_choice which = all_three,
                        std::stop_token stop = {}, const job_progress& progress = {})
{
    return compute_checksums(checksum_request{file.fd(), range, which}, std::move(stop), progress);
}

// Fills in only the pread member of a new call_hooks. The result is meant for a scoped_hooks
// object, as in AFailedReadThrowsItsError.
test::call_hooks pread_hook(std::function<ssize_t(int, void*, std::size_t, off_t)> pread)
{
    test::call_hooks hooks;
    hooks.pread = std::move(pread);
    return hooks;
}

// ---- Known values ------------------------------------------------------------------

TEST(ChecksumTexts, KeepTheirLeadingZeros)
{
    // Each text is zero-padded to the full width of its sum, in lowercase hex: 8 digits for CRC-32
    // and 16 for XXH3.
    EXPECT_EQ(crc32_text(0x0000ABCD), "0000abcd");
    EXPECT_EQ(xxh3_text(0xFF), "00000000000000ff");
    // Setting the first byte to 0x0F checks that a leading zero nibble is printed, and the last
    // byte to 0xA0 checks a trailing one; SHA-256 prints all 32 bytes as 64 digits.
    sha256_digest digest{};
    digest[0] = 0x0F;
    digest[31] = 0xA0;
    EXPECT_EQ(sha256_text(digest), "0f000000000000000000000000000000000000000000000000000000000000a0");
}

struct vector_row {
    const char* name;
    std::string content;
    // Expected texts are compared whole, so all three sums must match at once.
    std::string expected;  // crc32 sha256 xxh3
};

// The row's name in a failure's message, in place of its bytes.
void PrintTo(const vector_row& row, std::ostream* os)
{
    *os << row.name;
}

// Each row gets its own temp_dir from the fixture, so every row writes its own vector.bin.
class KnownVectors : public testing::TestWithParam<vector_row> {
protected:
    test::temp_dir dir;
};

TEST_P(KnownVectors, AreThoseOfTheTools)
{
    const std::string path = dir.path("vector.bin");
    test::write_file(path, bytes(GetParam().content.begin(), GetParam().content.end()));
    const open_file file(path);
    // The whole content is summed, so bytes_read must equal its size; for the empty row that is a
    // range of length 0 starting at 0.
    const auto size = static_cast<std::int64_t>(GetParam().content.size());
    const checksum_result r = sums_of(file, {0, size});
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(texts(r.sums), GetParam().expected);
    EXPECT_EQ(r.bytes_read, size);
}

// Printed by `crc32` (zlib's), `sha256sum` and `xxhsum -H3`.
const std::vector<vector_row> vector_rows = {
    {"empty", "",
     "00000000 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 2d06800538d394c2"},
    {"digits", "123456789",
     "cbf43926 15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225 72dcb18b67a17dff"},
    {"abc", "abc", "352441c2 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad 78af5f94892f3950"},
    {"fox", "The quick brown fox jumps over the lazy dog",
     "414fa339 d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592 ce7d19a5418fb365"},
};

// Test names come from the rows' names, which therefore must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Table, KnownVectors, testing::ValuesIn(vector_rows),
                         [](const testing::TestParamInfo<vector_row>& info) { return info.param.name; });

// ---- Ranges of a sparse file, and of the same bytes dense --------------------------

using test::runs_layout;
using test::runs_size;

struct range_row {
    const char* name;
    byte_range range;
    std::string expected;    // crc32 sha256 xxh3, of the tools over the same bytes
    // For whole_file this is 1 MiB + 300 KiB + 64 KiB = 1,048,576 + 307,200 + 65,536 = 1,421,312
    // bytes.
    std::int64_t data_bytes;  // of the range, which is all a job reads where holes are reported
};

void PrintTo(const range_row& row, std::ostream* os)
{
    *os << row.name;
}

// The expected texts are those of the tools over the same bytes of the runs fixture. length_0 must
// give exactly the sums of the empty vector row, and hole_only reads no data at all.
const std::vector<range_row> range_rows = {
    {"whole_file", {0, runs_size},
     "262692eb 8c46525c36f006d791e228cf8e8e3eafed3ce9c145b2efb3c40b275ba678aba2 063f1f5a24441d25",
     MiB + 300 * KiB + 64 * KiB},
    {"starts_in_a_hole", {3145733, 2199552},
     "dde8495b 4cc732a2bdd777ecbc76d47f7a0b0d1170bb32044a57bedb54e7e9987360742b b093dcf5558b31e9", 102405},
    {"ends_in_a_hole", {5447680, 2097152},
     "24ea6b6d 4c2f847985782cd1eb342d3fcf9bdd7d6a37692956e9070478bc0e303c727f0a 28fdf507828a01d0", 102400},
    {"hole_only", {2097152, 2097152},
     "8d89877e 5647f05ec18958947d32874eeb788fa396a05d0bab7c1b71f112ceb7e9b31eee 94e26d8e04364852", 0},
    {"hole_edge_to_data_edge", {MiB, 4501504},
     "32ccd820 23f739a32458310e025731c8e3ee11869e9a67844d21b90f89f56aca0abecf3a 3dab704a205db9b9", 300 * KiB},
    {"last_bytes", {runs_size - 10, 10},
     "edb7b31e c6d6a28310b87175887e89bc6bd614e3fedf57085a7ba988866b25a53adfb4df dcc7390da59dcffd", 10},
    {"inside_data", {100, 1000},
     "9440b7ba 314dcf34bbd16af5c6125e1e93c659f25b88104bafcf339b6352cb41f656e119 7eb1de016c711964", 1000},
    {"length_0", {5 * MiB, 0},
     "00000000 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 2d06800538d394c2", 0},
};

// The fixture's dir holds sparse.bin and dense.bin; this test expects both files to give the same
// sums for every range.
class RangeSums : public test::runs_files<range_row> {};

TEST_P(RangeSums, SparseReadsOnlyTheDataAndEqualsDense)
{
    const range_row& row = GetParam();
    const open_file sparse(dir->path("sparse.bin"));
    const checksum_result r = sums_of(sparse, row.range);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(texts(r.sums), row.expected);
    // bytes_read is held to data_bytes only where the file system reports holes. Otherwise every
    // byte counts as data, and more than data_bytes may be read.
    if (sparse.holes_reported(runs_size)) {
        EXPECT_EQ(r.bytes_read, row.data_bytes);
    }

    const open_file dense(dir->path("dense.bin"));
    const checksum_result d = sums_of(dense, row.range);
    EXPECT_EQ(texts(d.sums), row.expected);
    // The dense copy has no holes, so exactly the range's length must be read.
    EXPECT_EQ(d.bytes_read, row.range.length);
}

TEST_P(RangeSums, EachSumAloneIsTheSame)
{
    // CRC-32 alone steps over a hole in one go; with a hash it goes piece by piece.
    const std::string& all = GetParam().expected;
    // The combined text is 8 hex digits, a space, 64, a space, then 16. So the SHA-256 text starts
    // at index 9, and XXH3's starts at 9 + 64 + 1 = 74.
    const std::string crc = all.substr(0, 8);
    const std::string sha = all.substr(9, 64);
    const std::string xxh = all.substr(74);
    const open_file sparse(dir->path("sparse.bin"));
    EXPECT_EQ(texts(sums_of(sparse, GetParam().range, crc32_alone).sums), crc + " - -");
    EXPECT_EQ(texts(sums_of(sparse, GetParam().range, sha256_alone).sums), "- " + sha + " -");
    EXPECT_EQ(texts(sums_of(sparse, GetParam().range, xxh3_alone).sums), "- - " + xxh);
    // CRC-32 together with XXH3 but without SHA-256: a hash is asked for, so the hole is taken
    // piece by piece, and the CRC-32 value must still be the same.
    EXPECT_EQ(texts(sums_of(sparse, GetParam().range, {true, false, true}).sums), crc + " - " + xxh);
}

INSTANTIATE_TEST_SUITE_P(Table, RangeSums, testing::ValuesIn(range_rows),
                         [](const testing::TestParamInfo<range_row>& info) { return info.param.name; });

class SparseSums : public testing::Test {
protected:
    test::temp_dir dir;
};

TEST_F(SparseSums, AFileOfHoleAloneReadsAtMostItsLastByte)
{
    // 3 MiB + 5 bytes of hole: the file system reports no data at all, which the
    // job believes once the last byte is seen to be zero.
    const std::string path = dir.path("hole.bin");
    // make_sparse_file is given no data patches, so the whole file is the hole named in the
    // comment above.
    test::make_sparse_file(path, 3 * MiB + 5, 0, {});
    const open_file file(path);
    const checksum_result r = sums_of(file, {0, 3 * MiB + 5});
    EXPECT_EQ(texts(r.sums),
              "ca88dc8c be58603025b9752289c4917b47da4d9290bbdd9c11d0d1a5213388cd7101432e 3ca0bd53d1891b9d");
    // LE rather than EQ: either no byte or one byte is read, never the hole's 3 MiB.
    EXPECT_LE(r.bytes_read, 1);
}

TEST_F(SparseSums, HolesPastFourGibibytesAreSummedWithoutReadingThem)
{
    // 4 GiB + 2 MiB: 64 KiB of fixture bytes at 4 GiB, a hole elsewhere. CRC-32
    // steps over 4 GiB at once; SHA-256 would take its zeros as XXH3 does, only
    // some seconds slower (its value: f316669d1847da113419020adcf71c3e439b5fe3
    // 74ac144912199f8f995e1ade).
    const std::string path = dir.path("big.bin");
    // Data only at [4 GiB, 4 GiB + 64 KiB); offsets and lengths past 2^32 check that none of them
    // is cut to 32 bits.
    test::write_fixture_runs(path, 4 * GiB + 2 * MiB, {{4 * GiB, 4 * GiB + 64 * KiB}});
    const open_file file(path);
    // CRC-32 and XXH3 only, for the reason given above, so the SHA-256 text is "-".
    const checksum_result r = sums_of(file, {0, 4 * GiB + 2 * MiB}, {true, false, true});
    EXPECT_EQ(texts(r.sums), "90123e59 - e262a93fd070fd4f");
    if (file.holes_reported(4 * GiB + 2 * MiB)) {
        // At most the 64 KiB of data plus one byte, which keeps the bound true whether or not the
        // last byte is read.
        EXPECT_LE(r.bytes_read, 64 * KiB + 1);
    }
}

// Where lseek cannot tell data from holes, the file is all data: the same sums,
// the whole range read.
class ChecksumLseekQuirks : public testing::TestWithParam<test::lseek_quirk> {
protected:
    test::temp_dir dir;
};

TEST_P(ChecksumLseekQuirks, ReadEverything)
{
    const std::string path = dir.path("sparse.bin");
    test::write_fixture_runs(path, runs_size, runs_layout);
    const open_file file(path);
    test::call_hooks hooks;
    // Each quirk brings its own lseek replacement. It is installed only after the file is written
    // and opened, so only the checksum job's lseek calls see it.
    hooks.lseek = GetParam().lseek;
    const test::scoped_hooks in_place(hooks);
    const checksum_result r = sums_of(file, {0, runs_size});
    // range_rows[0] is whole_file, so the sums must equal those found when holes are reported.
    EXPECT_EQ(texts(r.sums), range_rows[0].expected);
    // GE rather than EQ: every byte is taken as data and must be read, and the bound does not
    // limit any further reads.
    EXPECT_GE(r.bytes_read, runs_size);
}

INSTANTIATE_TEST_SUITE_P(Table, ChecksumLseekQuirks, testing::ValuesIn(test::lseek_quirks()),
                         [](const testing::TestParamInfo<test::lseek_quirk>& info) { return info.param.name; });

// ---- Progress, cancel, a shrinking file, a failing read ----------------------------

class ChecksumRun : public testing::Test {
protected:
    test::temp_dir dir;
};

using reports = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST_F(ChecksumRun, ReportsProgressAfterEachReadAndEachPieceOfHole)
{
    const std::string path = dir.path("sparse.bin");
    test::write_fixture_runs(path, runs_size, runs_layout);
    const open_file file(path);
    if (!file.holes_reported(runs_size))
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    // Collects each (covered, total) pair of one whole-file run. The total stays at runs_size, 12
    // MiB = 12,582,912 bytes.
    const auto progress_of = [&](checksum_choice which) {
        reports seen;
        (void)sums_of(file, {0, runs_size}, which, {},
                      [&](std::int64_t covered, std::int64_t total) { seen.emplace_back(covered, total); });
        return seen;
    };
    // The hashes take a hole's zeros 2 MiB at a time; CRC-32 steps over it at once.
    EXPECT_EQ(progress_of(all_three), (reports{{1048576, 12582912},
                                               {3145728, 12582912},
                                               {5242880, 12582912},
                                               {5550080, 12582912},
                                               {7647232, 12582912},
                                               {9744384, 12582912},
                                               {11841536, 12582912},
                                               {12517376, 12582912},
                                               {12582912, 12582912}}));
    // With CRC-32 alone, the hole from 1 MiB to 5 MiB is one report, and so is the stretch from
    // 5,550,080 to 12,517,376, which the hashes took as four reports.
    EXPECT_EQ(progress_of(crc32_alone), (reports{{1048576, 12582912},
                                                 {5242880, 12582912},
                                                 {5550080, 12582912},
                                                 {12517376, 12582912},
                                                 {12582912, 12582912}}));
}

TEST_F(ChecksumRun, CancelledFromTheProgressStopsAfterThatRead)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, 16 * MiB, {{0, 16 * MiB}});
    const open_file file(path);
    std::stop_source source;
    int calls = 0;
    // The callback asks for a stop at its first report, which follows the first read of 2 MiB
    // (2,097,152 bytes), so exactly that much is read.
    const checksum_result r = sums_of(file, {0, 16 * MiB}, all_three, source.get_token(),
                                      [&](std::int64_t, std::int64_t) {
                                          ++calls;
                                          source.request_stop();
                                      });
    EXPECT_TRUE(r.cancelled);
    // A cancelled run returns no sums at all, not the sums of the bytes read so far.
    EXPECT_EQ(texts(r.sums), "- - -");
    EXPECT_EQ(r.bytes_read, 2097152);
    EXPECT_EQ(calls, 1);
}

TEST_F(ChecksumRun, CancelledWhileHashingAHoleStopsAfterThatPiece)
{
    const std::string path = dir.path("hole.bin");
    // A 1 GiB file with no data: SHA-256 alone must hash the hole's zeros in pieces, which gives
    // the callback a report to cancel from.
    test::make_sparse_file(path, GiB, 0, {});
    const open_file file(path);
    std::stop_source source;
    std::int64_t last_covered = 0;
    const checksum_result r = sums_of(file, {0, GiB}, sha256_alone, source.get_token(),
                                      [&](std::int64_t covered, std::int64_t) {
                                          last_covered = covered;
                                          source.request_stop();
                                      });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(texts(r.sums), "- - -");
    // The first report covers one piece, at most 2 MiB.
    EXPECT_LE(last_covered, 2097152);
    // The hole's zeros come from memory, so the cancelled run reads at most one byte.
    EXPECT_LE(r.bytes_read, 1);
}

TEST_F(ChecksumRun, CancelledBeforeItStartsReadsNothing)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    std::stop_source source;
    // The stop is requested before the call, so the run must stop before its first read.
    source.request_stop();
    const checksum_result r = sums_of(file, {0, MiB}, all_three, source.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.bytes_read, 0);
}

TEST_F(ChecksumRun, AFileThatShrinksIsReadBeyondItsEnd)
{
    const std::string path = dir.path("shrinking.bin");
    test::write_fixture_runs(path, 8 * MiB, {{0, 8 * MiB}});
    const open_file file(path);
    // The first progress report truncates the file to 3 MiB. The later reads up to 8 MiB must then
    // fail with an io_error instead of ending short.
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(path.c_str(), 3 * MiB), 0); };
    // The expected text is describe's rendering of the io_error that io_error_of catches.
    EXPECT_EQ(describe(io_error_of([&] { (void)sums_of(file, {0, 8 * MiB}, all_three, {}, shrink); })),
              "100 Read beyond end of file");
}

TEST_F(ChecksumRun, AFileThatShrankInAHoleIsReadBeyondItsEnd)
{
    // Asked for 100 MiB of a file of 1 MiB of data: the 99 MiB it lacks are not a
    // hole of zeros, whichever sums are asked for.
    const std::string path = dir.path("shrunk.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    // Checked with hashes and with CRC-32 alone, which steps over holes at once. In both cases the
    // missing bytes must throw rather than be summed as zeros.
    for (const checksum_choice which : {all_three, crc32_alone}) {
        EXPECT_EQ(describe(io_error_of([&] { (void)sums_of(file, {0, 100 * MiB}, which); })),
                  "100 Read beyond end of file");
        // This range lies wholly past the file's 1 MiB end, and must still throw.
        EXPECT_EQ(describe(io_error_of([&] { (void)sums_of(file, {50 * MiB, 10 * MiB}, which); })),
                  "100 Read beyond end of file");
    }
}

TEST_F(ChecksumRun, AFailedReadThrowsItsError)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, 5 * MiB, {{0, 5 * MiB}});
    const open_file file(path);
    int reads = 0;
    // The second pread fails with EIO; every other call goes to the real pread.
    const test::scoped_hooks hooks(pread_hook([&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (++reads == 2) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    }));
    EXPECT_EQ(describe(io_error_of([&] { (void)sums_of(file, {0, 5 * MiB}); })), "5 I/O error 5");
    // Exactly two reads: the failed read ends the run, with no retry and no further read.
    EXPECT_EQ(reads, 2);
}

TEST_F(ChecksumRun, ANegativeRangeIsRefused)
{
    const std::string path = dir.path("dense.bin");
    test::write_fixture_runs(path, MiB, {{0, MiB}});
    const open_file file(path);
    // A negative start or a negative length throws std::invalid_argument.
    EXPECT_THROW((void)sums_of(file, {-1, 10}), std::invalid_argument);
    EXPECT_THROW((void)sums_of(file, {0, -10}), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel
