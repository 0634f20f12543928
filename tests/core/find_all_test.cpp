/*
 * Checks find_all against a naive byte-by-byte scan, against hand-written expression tables,
 * against the match limit and against a stop request. find_all lists every match of a byte pattern
 * or byte expression in an open file descriptor as offset-and-length ranges. Each suite writes a
 * file under a temporary directory, opens it through test::open_file and calls find_all with a
 * find_all_request that holds the descriptor and the file size. A find_all_result carries the
 * matches, the cancelled and limit_reached flags, and bytes_read, which lets tests on files with
 * holes check that the unwritten stretches were not read. The batch suite also passes a stop
 * token, a progress callback and a batch callback, and checks the order in which the callbacks
 * come.
 */
#include "core/find_all.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "naive_match.h"
#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::KiB;
using test::MiB;

// Copies a string's characters into a byte vector, so patterns and file contents can be written as
// text.
bytes text_bytes(std::string_view text)
{
    return bytes(text.begin(), text.end());
}

// ---- Patterns against a naive list -------------------------------------------------

struct naive_list_row {
    const char* name;
    // Called by the test itself, so each run builds its own byte_pattern.
    byte_pattern (*pattern)();
};

const std::vector<naive_list_row> naive_list_rows = {
    {"overlapping", [] { return byte_pattern::exact(text_bytes("aa")); }},
    {"mask",
     [] {
         // The 0x00 mask byte leaves the middle byte out of the comparison, so any byte between an
         // 'a' and a 'b' gives a match.
         return byte_pattern::masked(text_bytes("a?b"), bytes{0xFF, 0x00, 0xFF});
     }},
    {"folded", [] { return byte_pattern::ignoring_case(text_bytes("Ab"), code_page::windows_1252); }},
    {"zeros",
     [] {
         // Three zero bytes match at every start inside the 8 KiB hole, so the hole's bytes must
         // count as zeros whether or not they are read.
         return byte_pattern::exact(bytes{0, 0, 0});
     }},
    {"nibble_of_zero_then_a_letter",
     [] {
         // Mask 0xF0 keeps only the high nibble of the first byte, so any byte from 0x00 to 0x0F
         // followed by 'a' matches. In this content only a zero can be that byte, including the
         // hole's last zero before an 'a' at 12 KiB.
         return byte_pattern::masked(bytes{0x00, 'a'}, bytes{0xF0, 0xFF});
     }},
};

// Names the row in GoogleTest's output by its name alone.
void PrintTo(const naive_list_row& row, std::ostream* os)
{
    *os << row.name;
}

class FindAllAgainstNaive : public testing::TestWithParam<naive_list_row> {
protected:
    test::temp_dir dir;
};

// 16 KiB: 4 KiB of "a", "b", "A", "B" and zeros at random, a hole of 8 KiB, 4
// KiB more; every start at which the pattern matches, and only those, in order.
TEST_P(FindAllAgainstNaive, ListsEveryStart)
{
    // Starts as all zeros, and only the first and last 4 KiB are filled afterwards, so bytes 4 KiB
    // to 12 KiB stay zero, the same as the hole in the file.
    bytes content(16 * KiB, 0);
    // A fixed seed of 7 gives the same content on every run.
    const bytes random = test::random_bytes(content.size(), 7);
    const bytes alphabet = {'a', 'b', 'A', 'B', 0};
    for (std::size_t k = 0; k < content.size(); ++k) {
        if (k < 4 * KiB || k >= 12 * KiB)
            content[k] = alphabet[random[k] % alphabet.size()];
    }
    const std::string path = dir.path("list.bin");
    // Only the two 4 KiB ends are written into a 16 KiB file, and the middle is left unwritten so
    // the file system may keep it as a hole.
    test::write_layout(path, {16 * KiB,
                              {},
                              {{0, bytes(content.begin(), content.begin() + 4 * KiB)},
                               {12 * KiB, bytes(content.begin() + 12 * KiB, content.end())}}});
    const test::open_file file(path);

    const byte_pattern pattern = GetParam().pattern();
    std::vector<byte_range> expected;
    // Tries every start from 0 up to 16 KiB minus the pattern's length, in increasing order; for a
    // 3-byte pattern the last start is 16,381.
    for (std::size_t at = 0; at + pattern.length() <= content.size(); ++at) {
        if (test::naive_match_at(pattern, content.data() + at))
            expected.push_back(byte_range{static_cast<std::int64_t>(at), static_cast<std::int64_t>(pattern.length())});
    }
    const find_all_result all = find_all(pattern, find_all_request{file.fd(), 16 * KiB});
    EXPECT_FALSE(all.cancelled);
    EXPECT_FALSE(all.limit_reached);
    EXPECT_EQ(all.matches, expected);
    // bytes_read is bounded only when the file system reports the hole. The bound allows the two
    // written 4 KiB ends, a pattern's length on each side of the hole, and one more byte.
    if (file.holes_reported(16 * KiB)) {
        EXPECT_LE(all.bytes_read, 8 * KiB + 2 * static_cast<std::int64_t>(pattern.length()) + 1);
    }
}

// The lambda names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Table, FindAllAgainstNaive, testing::ValuesIn(naive_list_rows),
                         [](const testing::TestParamInfo<naive_list_row>& info) { return info.param.name; });

// ---- Expressions, written out ------------------------------------------------------

struct expression_list_row {
    const char* name;
    std::string text;
    // Optional range to search, given as first offset and length. With {1, 10} only bytes 1 to 10
    // are seen, so the "aab" at 9 loses its 'b' at 11 and is not listed. With {2, 13}, "^" matches
    // at offset 2 and "$" after the last byte, at 14.
    std::optional<byte_range> within;
    std::vector<byte_range> expected;
};

void PrintTo(const expression_list_row& row, std::ostream* os)
{
    *os << row.name;
}

// In "aaab xab aab ab": "aaab" is one match (the matches from its later starts
// all end where it does); those of "a.." overlap.
const std::vector<expression_list_row> expression_list_rows = {
    {"repeat", "a{1,3}b", std::nullopt, {{0, 4}, {6, 2}, {9, 3}, {13, 2}}},
    {"overlaps", "a.{2}", std::nullopt, {{0, 3}, {1, 3}, {2, 3}, {6, 3}, {9, 3}, {10, 3}}},
    {"within", "a{1,3}b", byte_range{1, 10}, {{1, 3}, {6, 2}}},
    {"range_start_and_end", "^a|b$", byte_range{2, 13}, {{2, 1}, {14, 1}}},
};

class FindAllExpressions : public testing::TestWithParam<expression_list_row> {
protected:
    test::temp_dir dir;
};

// "aaab xab aab ab" is 15 bytes, with 'a' at 0-2, 6, 9, 10 and 13 and 'b' at 3, 7, 11 and 14.
// "a.{2}" has no match at 13 because only one byte follows it.
TEST_P(FindAllExpressions, ListsTheWrittenMatches)
{
    const std::string path = dir.path("expression.bin");
    test::write_file(path, text_bytes("aaab xab aab ab"));
    const test::open_file file(path);
    find_all_request request{file.fd(), 15};
    request.within = GetParam().within;
    const find_all_result all = find_all(byte_expression(GetParam().text, true), request);
    EXPECT_EQ(all.matches, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FindAllExpressions, testing::ValuesIn(expression_list_rows),
                         [](const testing::TestParamInfo<expression_list_row>& info) { return info.param.name; });

// ---- The limit ---------------------------------------------------------------------

struct limit_row {
    const char* name;
    std::size_t limit;
    // How many matches find_all must list under that limit.
    std::size_t listed;
    bool reached;
};

void PrintTo(const limit_row& row, std::ostream* os)
{
    *os << row.name;
}

class FindAllLimit : public testing::TestWithParam<limit_row> {
protected:
    test::temp_dir dir;
};

// 1,000 matches of "a" in 1,000 bytes.
TEST_P(FindAllLimit, StopsPastItAndSaysSo)
{
    const std::string path = dir.path("limit.bin");
    test::write_file(path, bytes(1000, 'a'));
    const test::open_file file(path);
    find_all_request request{file.fd(), 1000};
    request.limit = GetParam().limit;
    // The pattern and the expression run with the same request and must agree.
    for (const bool expression : {false, true}) {
        const find_all_result all = expression ? find_all(byte_expression("a", true), request)
                                               : find_all(byte_pattern::exact(text_bytes("a")), request);
        EXPECT_EQ(all.matches.size(), GetParam().listed) << (expression ? "expression" : "pattern");
        EXPECT_EQ(all.limit_reached, GetParam().reached) << (expression ? "expression" : "pattern");
        EXPECT_FALSE(all.cancelled);
        if (!all.matches.empty()) {
            // Matches come in file order, so the last one listed starts at listed - 1; for a limit
            // of 10 that is {9, 1}.
            EXPECT_EQ(all.matches.back(), (byte_range{static_cast<std::int64_t>(GetParam().listed) - 1, 1}));
        }
    }
}

// limit_reached is set exactly when a match beyond the limit was left out. A limit of 999 lists
// 999 and is reached, because the 1,000th remains. A limit of 1,000 lists all and is not reached.
// A limit of 0 lists none and is still reached.
INSTANTIATE_TEST_SUITE_P(Table, FindAllLimit,
                         testing::Values(limit_row{"ten", 10, 10, true}, limit_row{"one_short", 999, 999, true},
                                         limit_row{"every_match", 1000, 1000, false},
                                         limit_row{"more_than_there_are", 5000, 1000, false},
                                         limit_row{"none", 0, 0, true}),
                         [](const testing::TestParamInfo<limit_row>& info) { return info.param.name; });

// Zeros in a hole of 100 MiB: a match at every start, the default limit reached
// without reading the hole.
TEST(FindAllInAHole, StopsAtTheDefaultLimitWithoutReading)
{
    const test::temp_dir dir;
    const std::string path = dir.path("hole.bin");
    // A 100 MiB file with nothing written in it, all one hole if the file system keeps one.
    test::make_sparse_file(path, 100 * MiB, 0, {});
    const test::open_file file(path);
    if (!file.holes_reported(100 * MiB))
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    const find_all_request request{file.fd(), 100 * MiB};
    for (const bool expression : {false, true}) {
        const find_all_result all = expression ? find_all(byte_expression("\\x00{2}", true), request)
                                               : find_all(byte_pattern::exact(bytes{0, 0}), request);
        EXPECT_TRUE(all.limit_reached);
        // A zero pair starts at each of 104,857,599 offsets, and the list stops at 1,000,000, the
        // default limit.
        ASSERT_EQ(all.matches.size(), 1000000u);
        EXPECT_EQ(all.matches[999999], (byte_range{999999, 2}));
        // At most the file's last byte, read once to see that it still ends there.
        EXPECT_LE(all.bytes_read, 1);
    }
}

// ---- Batches and a stop --------------------------------------------------------------

// 5 MiB below 0x80, "PE" 00 00 at 1 MiB, 3 MiB and 4.5 MiB: one in each read.
class FindAllBatches : public testing::TestWithParam<bool> {
protected:
    // Runs after the members are constructed, so needle already holds its bytes when the layout is
    // written.
    void SetUp() override
    {
        test::write_layout(dir.path("batches.bin"),
                           {5 * MiB, {{0, 5 * MiB}}, {{MiB, needle}, {3 * MiB, needle}, {4 * MiB + MiB / 2, needle}}});
        file = std::make_unique<test::open_file>(dir.path("batches.bin"));
    }

    // Searches with the expression "PE\x00{2}" when the parameter is true and with the exact
    // needle otherwise; both must give the same events and matches.
    [[nodiscard]] find_all_result run(std::stop_token stop, const job_progress& progress,
                                      const match_batch& batch) const
    {
        const find_all_request request{file->fd(), 5 * MiB};
        if (GetParam())
            return find_all(byte_expression("PE\\x00{2}", true), request, std::move(stop), progress, batch);
        return find_all(byte_pattern::exact(needle), request, std::move(stop), progress, batch);
    }

    const bytes needle{'P', 'E', 0, 0};
    test::temp_dir dir;
    std::unique_ptr<test::open_file> file;
};

TEST_P(FindAllBatches, AreHandedOverBeforeEachProgressReport)
{
    std::vector<std::string> events;
    const find_all_result all = run(
        {}, [&](std::int64_t covered, std::int64_t) { events.push_back("progress " + std::to_string(covered)); },
        [&](std::span<const byte_range> batch) {
            std::string event = "batch";
            for (const byte_range& match : batch)
                event += " " + std::to_string(match.first);
            events.push_back(event);
        });
    // Each read covers 2 MiB. The read of 0 to 2 MiB holds the match at 1,048,576, the read of 2
    // to 4 MiB holds the one at 3,145,728, and the last read, 1 MiB long, holds the one at
    // 4,718,592. Each batch comes before the progress report that gives the bytes covered so far.
    const std::vector<std::string> expected = {"batch 1048576",    "progress 2097152", "batch 3145728",
                                               "progress 4194304", "batch 4718592",    "progress 5242880"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(all.matches, (std::vector<byte_range>{{1048576, 4}, {3145728, 4}, {4718592, 4}}));
}

TEST_P(FindAllBatches, AStopKeepsTheMatchesFoundUntilThen)
{
    std::stop_source source;
    std::vector<std::int64_t> handed;
    // Requesting a stop inside the first batch callback ends the search before the second read, so
    // the result holds only what was already handed over.
    const find_all_result all = run(source.get_token(), {}, [&](std::span<const byte_range> batch) {
        for (const byte_range& match : batch)
            handed.push_back(match.first);
        source.request_stop();
    });
    EXPECT_TRUE(all.cancelled);
    EXPECT_FALSE(all.limit_reached);
    EXPECT_EQ(all.matches, (std::vector<byte_range>{{1048576, 4}}));
    EXPECT_EQ(handed, (std::vector<std::int64_t>{1048576}));
    // The first read, and for the expression the bytes of its longest match past it.
    EXPECT_LE(all.bytes_read, 2 * MiB + 5);
}

// One instance per kind, named "pattern" and "expression".
INSTANTIATE_TEST_SUITE_P(Kinds, FindAllBatches, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "expression" : "pattern");
                         });

}  // namespace
}  // namespace vantrel
