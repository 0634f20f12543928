/*
 * Tests byte_expression and the file searches built on it. These checks cover which expression
 * texts are refused and with what message and position, and the length bounds and zero-matching of
 * accepted texts. They also check the matches found by find_in_file, find_each_in_file and the
 * detail functions that take an explicit read size. Most search checks compare the engine with
 * naive_matches, a brute-force reading of a row's definition over the same bytes, both forward and
 * backward from many starts. Some files are dense; in sparse files, holes must be taken as zeros
 * without being read. Other tests cover bytes_read, progress reports, cancellation, a search
 * limited with within, a file that shrinks during a search and a failing pread.
 */
#include "core/expression_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::GiB;
using test::KiB;
using test::MiB;

constexpr auto fwd = search_direction::forward;
constexpr auto back = search_direction::backward;

bytes text_bytes(std::string_view text)
{
    return bytes(text.begin(), text.end());
}

// ---- What is refused, and why ------------------------------------------------------

struct refusal_row {
    const char* name;
    std::string text;
    std::string message;
    // The expected expression_error::position(), counted from 0, or nullopt where the refusal
    // names no place.
    std::optional<std::size_t> position;
};

void PrintTo(const refusal_row& row, std::ostream* os)
{
    *os << row.name;
}

class ExpressionRefused : public testing::TestWithParam<refusal_row> {};

TEST_P(ExpressionRefused, SaysWhyAndWhere)
{
    const refusal_row& row = GetParam();
    try {
        // The second argument is match_case. A constructor that does not throw is reported as a
        // failure, together with the bounds it accepted.
        const byte_expression accepted(row.text, true);
        ADD_FAILURE() << "accepted, matches of " << accepted.min_length() << " to " << accepted.max_length();
    } catch (const expression_error& e) {
        EXPECT_EQ(std::string(e.what()), row.message);
        EXPECT_EQ(e.position(), row.position);
    }
}

// Messages count positions from 1, while position() counts from 0: in "ab\q" the backslash is byte
// 2, and the message says position 3. The longest row asks for 30000 + 30000 + 5537 = 65537 bytes,
// one more than the limit of 65536.
const std::vector<refusal_row> refusal_rows = {
    {"empty", "", "Nothing to find: type an expression, e.g. \"MZ.{58}PE\\x00\\x00\"", std::nullopt},
    {"unbounded_plus", "MZ.+PE",
     "The expression has no longest match (a repeat without end: *, + or {n,}): give each repeat a bound, e.g. "
     "{1,100}",
     std::nullopt},
    {"unbounded_star", "PE.*",
     "The expression has no longest match (a repeat without end: *, + or {n,}): give each repeat a bound, e.g. "
     "{1,100}",
     std::nullopt},
    {"unbounded_open_repeat", "a{2,}",
     "The expression has no longest match (a repeat without end: *, + or {n,}): give each repeat a bound, e.g. "
     "{1,100}",
     std::nullopt},
    {"longer_than_the_limit", "[\\x00-\\xff]{30000}[\\x00-\\xff]{30000}[\\x00-\\xff]{5537}",
     "Matches of the expression can be 65537 bytes long (at most 65536)", std::nullopt},
    {"empty_match", "a?",
     "The expression can match no bytes at all (as \"a?\" or \"a{0,3}\" can): every match must take at least one "
     "byte",
     std::nullopt},
    {"lone_boundary", "\\b",
     "The expression can match no bytes at all (as \"a?\" or \"a{0,3}\" can): every match must take at least one "
     "byte",
     std::nullopt},
    // Escapes the engine would take as something else, silently.
    {"letter_that_is_no_escape", "ab\\q",
     "Bad expression: \"\\q\" at position 3 is no escape (write q for the character)", 2},
    {"digit_that_is_no_escape", "\\8", "Bad expression: \"\\8\" at position 1 is no escape (write 8 for the character)",
     0},
    {"hex_escape_of_one_digit", "MZ\\x4",
     "Bad expression: \"\\x4\" at position 3 is no byte: \\x takes two hex digits (\\x00 to \\xFF)", 2},
    {"hex_escape_of_no_digit", "\\xZZ",
     "Bad expression: \"\\xZZ\" at position 1 is no byte: \\x takes two hex digits (\\x00 to \\xFF)", 0},
    {"bad_escape_in_a_class", "[a\\y]",
     "Bad expression: \"\\y\" at position 3 is no escape (write y for the character)", 2},
    {"nul_character", std::string("a\0b", 3), "Bad expression: a NUL character at position 2 (write \\x00)", 1},
    // The engine's own refusals, with its position counted from 1.
    {"open_group", "a(b", "Bad expression: Missing close parenthesis for group started at position 2", 1},
    {"unmatched_parenthesis", "ab)", "Bad expression: Unmatched parentheses at position 3", 2},
    {"open_class", "[a-", "Bad expression: Unterminated character class starting at position 1", 0},
    {"repeat_bounds_reversed", "a{2,1}", "Bad expression: Invalid repeat at position 2", 1},
    {"hex_beyond_a_byte", "\\x{100}", "Bad expression: Hexadecimal value is greater than \\xFF at position 1", 0},
    {"lookbehind", "(?<=a)b", "Bad expression: Zero-width assertions are not supported", std::nullopt},
    {"back_reference", "(a)\\1", "Bad expression: Back-references are unsupported", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, ExpressionRefused, testing::ValuesIn(refusal_rows),
                         [](const testing::TestParamInfo<refusal_row>& info) { return info.param.name; });

// ---- What is taken ---------------------------------------------------------------

struct shape_row {
    const char* name;
    std::string text;
    std::size_t min_length;
    std::size_t max_length;
    // Whether some match consists of zero bytes only, so that a match could lie wholly inside a
    // run of zeros such as a hole.
    bool matches_zeros;
};

void PrintTo(const shape_row& row, std::ostream* os)
{
    *os << row.name;
}

class ExpressionShape : public testing::TestWithParam<shape_row> {};

TEST_P(ExpressionShape, HasTheWrittenBoundsAndZeros)
{
    // match_case is true, as in every row of this table.
    const byte_expression expression(GetParam().text, true);
    EXPECT_EQ(expression.min_length(), GetParam().min_length);
    EXPECT_EQ(expression.max_length(), GetParam().max_length);
    EXPECT_EQ(expression.matches_zeros(), GetParam().matches_zeros);
}

// Inside \Q...\E, "\q" is two literal bytes, and inside a (?#...) comment it adds no bytes at all;
// both are accepted, unlike the letter_that_is_no_escape row. long_gap is 1 + 1000 + 1 = 1002
// bytes.
const std::vector<shape_row> shape_rows = {
    {"literal", "MZ", 2, 2, false},
    {"class_heavy", "[\\x80-\\xff]{8}PE\\x00\\x00", 12, 12, false},
    {"bounded_repeat", "a.{0,3}b", 2, 5, false},
    {"zeros", "\\x00{4}", 4, 4, true},
    {"zero_or_a_letter", "\\x00|A", 1, 1, true},
    {"any_byte_but_zero", "[^\\x00]{2}", 2, 2, false},
    // A zero at the range's first byte only, and one before a word's first byte:
    // neither lies inside a run of zeros.
    {"zero_at_the_start", "^\\x00", 1, 1, false},
    {"zero_before_a_word", "\\x00\\b", 1, 1, false},
    {"quoted_backslash_q", "\\Q\\q\\E", 2, 2, false},
    {"comment_with_a_bad_escape", "a(?#\\q)b", 2, 2, false},
    {"long_gap", "a.{1000}b", 1002, 1002, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ExpressionShape, testing::ValuesIn(shape_rows),
                         [](const testing::TestParamInfo<shape_row>& info) { return info.param.name; });

// ---- Against a naive reading: every size, every start, both ways ------------------

// Whether bytes [first, end) of `data` (the range searched) are a match, context
// around them included.
using naive_match = bool (*)(std::span<const std::uint8_t> data, std::size_t first, std::size_t end);

struct naive_row {
    const char* name;
    std::string text;
    bool match_case;
    std::size_t longest;  // the most bytes of a match
    // The row's own definition of a match, which every result of the engine is compared with.
    naive_match matches;
    bytes alphabet;  // the bytes the searched data is drawn from
};

bool is_word(std::uint8_t c)
{
    // Word bytes for \b are those std::isalnum accepts, plus the underscore.
    return std::isalnum(c) != 0 || c == '_';
}

// Whether a word begins or ends between bytes at - 1 and at of `data`.
bool boundary(std::span<const std::uint8_t> data, std::size_t at)
{
    // Bytes outside the data count as non-word bytes, so a word byte at position 0 or at the end
    // always has a boundary beside it.
    const bool before = at > 0 && is_word(data[at - 1]);
    const bool after = at < data.size() && is_word(data[at]);
    return before != after;
}

bool is(std::span<const std::uint8_t> data, std::size_t first, std::size_t end, std::string_view text)
{
    // The length is compared first, so std::equal never reads past end.
    return end - first == text.size() && std::equal(text.begin(), text.end(), data.begin() + first);
}

// Whether [first, end) is one to three of "ab" and "b" in a row.
bool ab_or_b(std::span<const std::uint8_t> data, std::size_t first, std::size_t end, int tokens)
{
    // Every byte used: the match holds if at least one token was taken.
    if (first == end)
        return tokens >= 1;
    if (tokens == 3)
        return false;
    // Tries "b" first, then "ab", each as one more token, with at most 3 tokens. Example: "abb" is
    // "ab" then "b", two tokens, so it is a match; "aab" fails because its first "a" is not
    // followed by "b".
    if (data[first] == 'b' && ab_or_b(data, first + 1, end, tokens + 1))
        return true;
    return end - first >= 2 && data[first] == 'a' && data[first + 1] == 'b' &&
           ab_or_b(data, first + 2, end, tokens + 1);
}

// longest must be at least the length of every match a row allows, because naive_matches looks
// back only that far. bounded_gap is 1 + 3 + 1 = 5 bytes, and alternatives_repeated is 3 × 2 = 6.
const std::vector<naive_row> naive_rows = {
    {"literal", "abc", true, 3, [](auto d, auto f, auto e) { return is(d, f, e, "abc"); }, text_bytes("abc")},
    // Overlapping matches, and starts whose matches all end where one from
    // further left does.
    {"bounded_gap", "a.{0,3}b", true, 5,
     [](auto d, auto f, auto e) { return e - f >= 2 && e - f <= 5 && d[f] == 'a' && d[e - 1] == 'b'; },
     text_bytes("abx")},
    {"class_run", "[ab]{2,4}c", true, 5,
     [](auto d, auto f, auto e) {
         return e - f >= 3 && e - f <= 5 && d[e - 1] == 'c' &&
                std::all_of(d.begin() + f, d.begin() + e - 1, [](std::uint8_t c) { return c == 'a' || c == 'b'; });
     },
     text_bytes("abc")},
    {"high_bytes",
     "[\\x80-\\xff]{3}P",
     true,
     4,
     [](auto d, auto f, auto e) {
         return e - f == 4 && d[f] >= 0x80 && d[f + 1] >= 0x80 && d[f + 2] >= 0x80 && d[f + 3] == 'P';
     },
     {0x80, 0xFF, 0xC1, 'P', 0x7F}},
    {"either_case", "ab|c", false, 2,
     [](auto d, auto f, auto e) {
         const auto lower = [&](std::size_t k) { return static_cast<char>(std::tolower(d[k])); };
         return (e - f == 2 && lower(f) == 'a' && lower(f + 1) == 'b') || (e - f == 1 && lower(f) == 'c');
     },
     text_bytes("aAbBcx")},
    {"alternatives_repeated", "(ab|b){1,3}", true, 6, [](auto d, auto f, auto e) { return ab_or_b(d, f, e, 0); },
     text_bytes("ab")},
    {"word_start", "\\bab", true, 2, [](auto d, auto f, auto e) { return is(d, f, e, "ab") && boundary(d, f); },
     text_bytes("ab ")},
    {"word_end", "ab\\b", true, 2, [](auto d, auto f, auto e) { return is(d, f, e, "ab") && boundary(d, e); },
     text_bytes("ab ")},
    // The range's first and last byte.
    {"anchors", "^a|b$", true, 1,
     [](auto d, auto f, auto e) { return (f == 0 && is(d, f, e, "a")) || (e == d.size() && is(d, f, e, "b")); },
     text_bytes("ab")},
    {"zeros_or_a_letter",
     "\\x00{2}|y",
     true,
     2,
     [](auto d, auto f, auto e) { return (e - f == 2 && d[f] == 0 && d[f + 1] == 0) || is(d, f, e, "y"); },
     {0x00, 'y', 'z'}},
};

// The matches as the search's header defines them: for each end, the leftmost
// first byte of a match ending there; each first byte with its least end.
std::vector<byte_range> naive_matches(const naive_row& row, std::span<const std::uint8_t> data)
{
    std::map<std::size_t, std::size_t> least_end;
    for (std::size_t end = 1; end <= data.size(); ++end) {
        // The first start tried is end - longest, or 0 while end is shorter than that. The first
        // start that matches is therefore the leftmost start of a match ending here.
        for (std::size_t first = end - std::min(end, row.longest); first < end; ++first) {
            if (row.matches(data, first, end)) {
                // emplace keeps the first end recorded for a start, and ends rise through the
                // loop, so that end is the start's least end. Example, bounded_gap over "abab":
                // end 2 records start 0. End 4 finds start 0 again, because "abab" matches, and is
                // dropped. Start 2, whose only match also ends at 4, never appears.
                least_end.emplace(first, end);
                break;
            }
        }
    }
    // The std::map is ordered by first byte, so matches come out sorted by start, the order
    // find_each_in_reads must report them in.
    std::vector<byte_range> out;
    for (const auto& [first, end] : least_end)
        out.push_back(byte_range{static_cast<std::int64_t>(first), static_cast<std::int64_t>(end - first)});
    return out;
}

std::string outcome(const search_result& r)
{
    switch (r.end) {
    case search_end::found: return "found at " + std::to_string(r.offset) + ", " + std::to_string(r.length) + " bytes";
    case search_end::not_found: return "not found";
    case search_end::cancelled: return "cancelled";
    }
    // Reached only for a search_end value that is none of the three named cases.
    return "?";
}

std::string expected_outcome(const std::optional<byte_range>& match)
{
    return match ? "found at " + std::to_string(match->first) + ", " + std::to_string(match->length) + " bytes"
                 : "not found";
}

// Sizes of the range searched: each to 48, then across 128 and up to 300.
std::vector<std::int64_t> naive_sizes()
{
    // The data file holds 300 bytes, so the largest size searches all of it; 127, 128 and 129 lie
    // around 128.
    std::vector<std::int64_t> sizes;
    for (std::int64_t n = 0; n <= 48; ++n)
        sizes.push_back(n);
    for (const std::int64_t n : {64, 127, 128, 129, 200, 300})
        sizes.push_back(n);
    return sizes;
}

void PrintTo(const naive_row& row, std::ostream* os)
{
    *os << row.name;
}

// Reads of 4 and of 17 bytes (and backward blocks of as many starts): matches
// of up to 5 bytes fall across their edges everywhere.
class ExpressionAgainstNaive : public testing::TestWithParam<std::tuple<naive_row, std::size_t>> {
protected:
    test::temp_dir dir;
};

TEST_P(ExpressionAgainstNaive, FindsWhatTheDefinitionGives)
{
    const auto& [row, read_size] = GetParam();
    const byte_expression expression(row.text, row.match_case);
    // A fixed seed gives every run the same bytes. Each byte is then mapped into the row's
    // alphabet, which makes matches frequent.
    bytes data = test::random_bytes(300, 20240611);
    for (std::uint8_t& b : data)
        b = row.alphabet[b % row.alphabet.size()];
    const std::string path = dir.path("data.bin");
    test::write_file(path, data);
    const test::open_file file(path);
    ASSERT_GE(file.fd(), 0);

    int failures = 0;
    // Reports at most five mismatches per test, to keep the output of a wrong engine short, but
    // counts every one for the final EXPECT.
    const auto check = [&](const std::string& got, const std::string& want, const std::string& what) {
        if (got != want && ++failures <= 5)
            ADD_FAILURE() << what << ": " << got << ", expected " << want;
    };
    for (const std::int64_t size : naive_sizes()) {
        const std::vector<byte_range> expected =
            naive_matches(row, std::span<const std::uint8_t>(data).first(static_cast<std::size_t>(size)));
        std::vector<byte_range> each;
        // Searches the first size bytes, forward from 0, in reads of read_size. The callback
        // returns true each time, and the matches must equal naive_matches exactly, in order.
        const each_result walked = detail::find_each_in_reads(expression, search_request{file.fd(), size, 0, fwd},
                                                              read_size, {}, {}, [&](const byte_range& match) {
                                                                  each.push_back(match);
                                                                  return true;
                                                              });
        EXPECT_FALSE(walked.cancelled);
        if (each != expected && ++failures <= 5)
            ADD_FAILURE() << "every match of " << size << " bytes differs: " << each.size() << " against "
                          << expected.size();
        // Starts run from -1 to size, one past each edge. Forward expects the first match starting
        // at or after start. Backward expects the last match starting at or before start, with
        // start clamped to size - 1. Example: start -1 finds the first match forward and none
        // backward.
        for (std::int64_t start = -1; start <= size; ++start) {
            std::optional<byte_range> next;
            std::optional<byte_range> previous;
            for (const byte_range& match : expected) {
                if (!next && match.first >= start)
                    next = match;
                if (match.first <= std::min(start, size - 1))
                    previous = match;
            }
            const std::string where = std::to_string(size) + " bytes from " + std::to_string(start);
            // search_request takes the descriptor, the size searched, the start and the direction;
            // within is left unset, so the whole size is searched.
            check(outcome(detail::find_in_file_in_reads(expression, search_request{file.fd(), size, start, fwd},
                                                        read_size, {}, {})),
                  expected_outcome(next), "forward in " + where);
            check(outcome(detail::find_in_file_in_reads(expression, search_request{file.fd(), size, start, back},
                                                        read_size, {}, {})),
                  expected_outcome(previous), "backward in " + where);
        }
    }
    // Counts every mismatch, including those not printed.
    EXPECT_EQ(failures, 0);
}

// Each row runs with reads of 4 and of 17 bytes, with names such as literal_reads_of_4.
INSTANTIATE_TEST_SUITE_P(Table, ExpressionAgainstNaive,
                         testing::Combine(testing::ValuesIn(naive_rows), testing::Values(4, 17)),
                         [](const testing::TestParamInfo<std::tuple<naive_row, std::size_t>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_reads_of_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---- Against a naive reading in a sparse file -------------------------------------

// An open descriptor on a file written from `layout`, closed at the end.
class layout_file {
public:
    // Writes the layout to layout.bin in dir and keeps a read-only descriptor on it until
    // destruction; copying is deleted, so only one object closes the descriptor.
    layout_file(const test::temp_dir& dir, const test::file_layout& layout)
        : size_(layout.size), path_(dir.path("layout.bin"))
    {
        test::write_layout(path_, layout);
        // fd_ is -1 if open fails. O_CLOEXEC keeps the descriptor out of any child process.
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~layout_file() { ::close(fd_); }
    layout_file(const layout_file&) = delete;
    layout_file& operator=(const layout_file&) = delete;

    [[nodiscard]] search_result find(const std::string& text, search_direction direction, std::int64_t start,
                                     std::stop_token stop = {}, const search_progress& progress = {}) const
    {
        // Builds a case-sensitive expression on each call and searches the whole file, since this
        // helper never sets within.
        return find_in_file(byte_expression(text, true), search_request{fd_, size_, start, direction}, std::move(stop),
                            progress);
    }

    // SEEK_HOLE from 0 returns the offset of the first hole, or the file size when the file system
    // reports none. A result below size_ therefore means holes are reported.
    [[nodiscard]] bool holes_reported() const { return ::lseek(fd_, 0, SEEK_HOLE) < size_; }
    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] std::int64_t size() const { return size_; }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::int64_t size_;
    std::string path_;
    int fd_ = -1;
};

// 64 KiB: 4 KiB runs of data at 0, 16 KiB and 40 KiB, holes between and after
// them (long enough for a scan to skip their middle), searched whole and in a
// range from inside the first run to inside the last hole.
constexpr std::int64_t sparse_size = 64 * KiB;
const std::vector<std::int64_t> sparse_runs = {0, 16 * KiB, 40 * KiB};
// The second range runs from 1000 to 1000 + 49000 = 50000, which lies past the last run's end at
// 44 KiB = 45056, in the hole after it.
const std::vector<byte_range> sparse_ranges = {{0, sparse_size}, {1000, 49000}};

class ExpressionInSparseFile : public testing::TestWithParam<std::tuple<naive_row, byte_range>> {
protected:
    test::temp_dir dir;
};

// Forward and backward from starts around the edges of the runs and of the
// range, and from every 199th; every match at once.
TEST_P(ExpressionInSparseFile, FindsWhatTheDefinitionGives)
{
    const auto& [row, range] = GetParam();
    const byte_expression expression(row.text, row.match_case);
    // content mirrors the file: zeros everywhere, except the three runs drawn from the row's
    // alphabet. Only the runs are written as patches, so everything else stays a hole.
    bytes content(static_cast<std::size_t>(sparse_size), 0);
    test::file_layout layout{sparse_size, {}, {}};
    const bytes random = test::random_bytes(content.size(), 64);
    for (const std::int64_t run : sparse_runs) {
        for (std::int64_t k = run; k < run + 4 * KiB; ++k) {
            const auto at = static_cast<std::size_t>(k);
            content[at] = row.alphabet[random[at] % row.alphabet.size()];
        }
        // Each patch copies exactly the run's 4 KiB from content, so the file and the naive copy
        // hold the same bytes.
        layout.patches.push_back({run, bytes(content.begin() + run, content.begin() + run + 4 * KiB)});
    }
    const layout_file file(dir, layout);
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    // naive_matches sees only the range's bytes, so ^ and $ mean the range's edges. The matches
    // are then moved back to file offsets.
    std::vector<byte_range> expected =
        naive_matches(row, std::span<const std::uint8_t>(content).subspan(static_cast<std::size_t>(range.first),
                                                                          static_cast<std::size_t>(range.length)));
    for (byte_range& match : expected)
        match.first += range.first;
    std::vector<byte_range> each;
    // One forward walk from 0 over the range; find_each_in_file must give the same sorted list as
    // the naive reading.
    search_request request{file.fd(), sparse_size, 0, fwd};
    request.within = range;
    (void)find_each_in_file(expression, request, {}, {}, [&](const byte_range& match) {
        each.push_back(match);
        return true;
    });
    EXPECT_EQ(each, expected);

    std::vector<std::int64_t> starts;
    for (std::int64_t start = 0; start < sparse_size; start += 199)
        starts.push_back(start);
    for (const std::int64_t edge :
         {std::int64_t{0}, 4 * KiB, 16 * KiB, 20 * KiB, 40 * KiB, 44 * KiB, range.first, range.end(), sparse_size}) {
        for (std::int64_t start = edge - 8; start <= edge + 8; ++start)
            starts.push_back(start);
    }
    int failures = 0;
    for (const std::int64_t start : starts) {
        std::optional<byte_range> next;
        std::optional<byte_range> previous;
        for (const byte_range& match : expected) {
            if (!next && match.first >= start)
                next = match;
            // Unlike the dense test, the backward start is not clamped, so a start past the
            // range's end still expects the range's last match.
            if (match.first <= start)
                previous = match;
        }
        for (const auto& [direction, want] : {std::pair{fwd, next}, std::pair{back, previous}}) {
            request.start = start;
            request.direction = direction;
            const std::string got = outcome(find_in_file(expression, request));
            if (got != expected_outcome(want) && ++failures <= 5)
                ADD_FAILURE() << (direction == fwd ? "forward" : "backward") << " from " << start << ": " << got
                              << ", expected " << expected_outcome(want);
        }
    }
}

// The rows whose matches meet holes: zeros, a zero after a letter, the range's
// first and last byte (a zero there), a word's end.
std::vector<naive_row> sparse_rows()
{
    std::vector<naive_row> rows;
    for (const naive_row& row : naive_rows) {
        const std::string_view name = row.name;
        if (name == "literal" || name == "anchors" || name == "word_end" || name == "zeros_or_a_letter")
            rows.push_back(row);
    }
    // Matches that need the zeros of a hole: "\x00$" can fall on a range's last byte inside a
    // hole, and an x at a run's last byte runs into two hole zeros.
    rows.push_back({"zero_at_the_end",
                    "\\x00$",
                    true,
                    1,
                    [](auto d, auto f, auto e) { return e == d.size() && e - f == 1 && d[f] == 0; },
                    {0x00, 'y'}});
    rows.push_back({"letter_then_zeros",
                    "x\\x00{2}",
                    true,
                    3,
                    [](auto d, auto f, auto e) { return e - f == 3 && d[f] == 'x' && d[f + 1] == 0 && d[f + 2] == 0; },
                    {'x', 0x00, 'y'}});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionInSparseFile,
                         testing::Combine(testing::ValuesIn(sparse_rows()), testing::ValuesIn(sparse_ranges)),
                         [](const testing::TestParamInfo<std::tuple<naive_row, byte_range>>& info) {
                             // Names such as literal_whole_file and literal_in_a_range, chosen by
                             // whether the range starts at 0.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param).first == 0 ? "_whole_file" : "_in_a_range");
                         });

// ---- Holes: zeros from memory, never read ----------------------------------------

constexpr std::int64_t hole_file_size = MiB;
constexpr std::int64_t run_start = 64 * KiB;  // 65,536
constexpr std::int64_t run_end = 68 * KiB;    // 69,632: a hole from here to the end

struct hole_row {
    const char* name;
    std::string text;
    std::vector<test::patch> patches;  // over a run of FF at [run_start, run_end)
    search_direction direction;
    std::int64_t start;
    std::string expected;
};

// AB CD EF as the run's last three bytes, 69629 to 69631, so the zero tail that follows must come
// from the hole starting at 69632.
const test::patch abcdef_at_run_end{run_end - 3, {0xAB, 0xCD, 0xEF}};
// AB CD EF at the run's first byte, 65536, so three leading zeros start in the hole before it, at
// 65536 - 3 = 65533.
const test::patch abcdef_at_run_start{run_start, {0xAB, 0xCD, 0xEF}};

// The run of FF covers 65536 to 69631. From 65535 forward, four zeros in a row first occur at
// 69632. Backward from 69631, the last four zeros are 65532 to 65535. The file's last four bytes
// start at 1048576 - 4 = 1048572. ^ fits only start 0, so a forward search from 1 finds nothing.
const std::vector<hole_row> hole_rows = {
    // The data ends with AB CD EF; the zeros after it are the hole's.
    {"zero_tail_into_the_hole", "\\xAB\\xCD\\xEF\\x00{3}", {abcdef_at_run_end}, fwd, 0, "found at 69629, 6 bytes"},
    {"zero_tail_into_the_hole_backward",
     "\\xAB\\xCD\\xEF\\x00{3}",
     {abcdef_at_run_end},
     back,
     hole_file_size - 1,
     "found at 69629, 6 bytes"},
    {"zero_head_from_the_hole", "\\x00{3}\\xAB\\xCD\\xEF", {abcdef_at_run_start}, fwd, 0, "found at 65533, 6 bytes"},
    {"zero_head_from_the_hole_backward",
     "\\x00{3}\\xAB\\xCD\\xEF",
     {abcdef_at_run_start},
     back,
     hole_file_size - 1,
     "found at 65533, 6 bytes"},
    {"data_end_and_a_zero", "\\xFF\\x00", {}, fwd, 0, "found at 69631, 2 bytes"},
    {"data_end_and_a_zero_backward", "\\xFF\\x00", {}, back, hole_file_size - 1, "found at 69631, 2 bytes"},
    {"absent", "\\xAB\\xCD", {}, fwd, 0, "not found"},
    {"absent_backward", "\\xAB\\xCD", {}, back, hole_file_size - 1, "not found"},
    // Zeros: found in the hole.
    {"zeros_at_the_start", "\\x00{4}", {}, fwd, 0, "found at 0, 4 bytes"},
    {"zeros_from_inside_a_hole", "\\x00{4}", {}, fwd, 1000, "found at 1000, 4 bytes"},
    {"zeros_after_the_data", "\\x00{4}", {}, fwd, run_start - 1, "found at 69632, 4 bytes"},
    {"zeros_backward_at_the_end", "\\x00{4}", {}, back, hole_file_size - 1, "found at 1048572, 4 bytes"},
    {"zeros_backward_before_the_data", "\\x00{4}", {}, back, run_end - 1, "found at 65532, 4 bytes"},
    {"zeros_or_spaces", "[\\x00 ]{3}", {}, fwd, 10, "found at 10, 3 bytes"},
    // A zero at the range's first byte: the file's first byte is a hole's.
    {"first_byte_zero", "^\\x00", {}, fwd, 0, "found at 0, 1 bytes"},
    {"first_byte_zero_from_the_next", "^\\x00", {}, fwd, 1, "not found"},
    {"first_byte_zero_backward", "^\\x00", {}, back, hole_file_size - 1, "found at 0, 1 bytes"},
    {"last_byte_zero_backward", "\\x00$", {}, back, hole_file_size - 1, "found at 1048575, 1 bytes"},
    {"last_byte_zero", "\\x00$", {}, fwd, 0, "found at 1048575, 1 bytes"},
};

void PrintTo(const hole_row& row, std::ostream* os)
{
    *os << row.name;
}

class ExpressionHoles : public testing::TestWithParam<hole_row> {
protected:
    test::temp_dir dir;
};

TEST_P(ExpressionHoles, FindTheMatchReadingOnlyTheData)
{
    const hole_row& row = GetParam();
    // 4096 bytes of FF at run_start, with the row's patches appended after them so that they lie
    // over the run; everything else is hole.
    test::file_layout layout{hole_file_size, {}, {{run_start, bytes(4096, 0xFF)}}};
    layout.patches.insert(layout.patches.end(), row.patches.begin(), row.patches.end());
    const layout_file file(dir, layout);
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    const search_result r = file.find(row.text, row.direction, row.start);
    EXPECT_EQ(outcome(r), row.expected);
    // The data, and the file's last byte once, to see that it still ends there.
    EXPECT_LE(r.bytes_read, 4096 + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionHoles, testing::ValuesIn(hole_rows),
                         [](const testing::TestParamInfo<hole_row>& info) { return info.param.name; });

// A selection that ends inside a hole: its last byte is a zero, which `$` finds
// there from either side.
TEST(ExpressionHoleAtTheRangeEnd, IsTheEndOfTheRange)
{
    const test::temp_dir dir;
    // The range from 65536 - 10 = 65526 for 500000 bytes ends at 565526. Its last byte, 565525,
    // lies in the hole after the run, so \x00$ matches there.
    const layout_file file(dir, {hole_file_size, {}, {{run_start, bytes(4096, 0xFF)}}});
    for (const search_direction direction : {fwd, back}) {
        // Forward from 0 and backward from the file's last byte: both starts lie outside the
        // range, yet the searches find the matches inside it.
        search_request request{file.fd(), hole_file_size, direction == fwd ? 0 : hole_file_size - 1, direction};
        request.within = byte_range{run_start - 10, 500000};
        EXPECT_EQ(outcome(find_in_file(byte_expression("\\x00$", true), request)), "found at 565525, 1 bytes");
        // The run's last FF at 69631 and the two hole zeros after it, well inside the range.
        EXPECT_EQ(outcome(find_in_file(byte_expression("\\xFF\\x00{2}", true), request)), "found at 69631, 3 bytes");
    }
}

// 64 runs of 4 KiB of FF, one every 16 KiB of a 1 MiB file, "PE" 00 00 at
// 606,308 (run 37); and a file of 5 GiB whose only data is 4 KiB past 4 GiB.
struct sparse_row {
    const char* name;
    bool many_runs;
    search_direction direction;
    std::string expected;
};

void PrintTo(const sparse_row& row, std::ostream* os)
{
    *os << row.name;
}

class ExpressionSparse : public testing::TestWithParam<sparse_row> {
protected:
    test::temp_dir dir;
};

TEST_P(ExpressionSparse, ReadsOnlyTheData)
{
    const sparse_row& row = GetParam();
    // By default 5 GiB, with 4 KiB of FF at 4 GiB + 1 MiB and "PE" 00 00 1000 bytes into it:
    // 4294967296 + 1048576 + 1000 = 4296016872.
    test::file_layout layout{
        5 * GiB, {}, {{4 * GiB + MiB, bytes(4096, 0xFF)}, {4 * GiB + MiB + 1000, {'P', 'E', 0, 0}}}};
    if (row.many_runs) {
        // The 64 runs start every 16 KiB. 37 × 16384 = 606208, so 606308 lies in run 37, and the
        // pattern ends at 606312, before that run ends at 610304.
        layout = {MiB, {}, {}};
        for (std::int64_t run = 0; run < 64; ++run)
            layout.patches.push_back({run * 16 * KiB, bytes(4096, 0xFF)});
        layout.patches.push_back({606308, {'P', 'E', 0, 0}});
    }
    const layout_file file(dir, layout);
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";
    // Only the FF runs are data; bytes_read may exceed them by one byte.
    const std::int64_t data = row.many_runs ? 64 * 4096 : 4096;

    const search_result r = file.find("PE\\x00{2}", row.direction, row.direction == fwd ? 0 : file.size() - 1);
    EXPECT_EQ(outcome(r), row.expected);
    EXPECT_LE(r.bytes_read, data + 1);
    // In both layouts, the byte after "PE" 00 00 is still an FF of its run, so three zeros are
    // never found; the search must still read only the data.
    const search_result absent = file.find("PE\\x00{3}", row.direction, row.direction == fwd ? 0 : file.size() - 1);
    EXPECT_EQ(outcome(absent), "not found");
    EXPECT_LE(absent.bytes_read, data + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionSparse,
                         testing::Values(sparse_row{"many_runs", true, fwd, "found at 606308, 4 bytes"},
                                         sparse_row{"many_runs_backward", true, back, "found at 606308, 4 bytes"},
                                         sparse_row{"past_4_gib", false, fwd, "found at 4296016872, 4 bytes"},
                                         sparse_row{"past_4_gib_backward", false, back,
                                                    "found at 4296016872, 4 bytes"}),
                         [](const testing::TestParamInfo<sparse_row>& info) { return info.param.name; });

// Where lseek cannot tell data from holes, the file is all data: the same answers,
// the whole file read.
class ExpressionLseekQuirks : public testing::TestWithParam<test::lseek_quirk> {
protected:
    test::temp_dir dir;
};

TEST_P(ExpressionLseekQuirks, ReadEverything)
{
    // 3 MiB of data; "DE AD BE EF" at 2,500,000.
    const layout_file file(dir, {3 * MiB, {{0, 3 * MiB}}, {{2500000, {0xDE, 0xAD, 0xBE, 0xEF}}}});
    test::call_hooks hooks;
    hooks.lseek = GetParam().lseek;
    const test::scoped_hooks hooked(hooks);

    // [\xB0-\xBF] takes BE, so the match is found from either end.
    EXPECT_EQ(outcome(file.find("\\xDE\\xAD[\\xB0-\\xBF]\\xEF", fwd, 0)), "found at 2500000, 4 bytes");
    EXPECT_EQ(outcome(file.find("\\xDE\\xAD[\\xB0-\\xBF]\\xEF", back, 3 * MiB - 1)), "found at 2500000, 4 bytes");
    const search_result absent = file.find("\\xDE\\xAD[\\xB0-\\xBF]\\xEE", fwd, 0);
    EXPECT_EQ(outcome(absent), "not found");
    // With no match, the whole file must be read, because every byte counts as data here.
    EXPECT_GE(absent.bytes_read, 3 * MiB);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionLseekQuirks, testing::ValuesIn(test::lseek_quirks()),
                         [](const testing::TestParamInfo<test::lseek_quirk>& info) { return info.param.name; });

// ---- A find limited to a range (the selection) -------------------------------------

// "abab ab ab" and one range of it: a match lies wholly in the range, whose
// first and last byte are the expression's ^ and $.
struct within_row {
    const char* name;
    std::string text;
    search_direction direction;
    std::int64_t start;
    byte_range within;
    std::string expected;
};

void PrintTo(const within_row& row, std::ostream* os)
{
    *os << row.name;
}

// "abab ab ab" has a at 0, 2, 5 and 8, b at 1, 3, 6 and 9, and spaces at 4 and 7. Within {1, 2},
// the "ab" at 2 crosses the range's end. Within {0, 6}, the last byte is the a at 5. Within {6,
// 4}, the "ab" at 5 crosses the range's first byte, so the match found is the one at 8.
const std::vector<within_row> within_rows = {
    {"forward_from_before_the_range", "ab", fwd, 0, {1, 9}, "found at 2, 2 bytes"},
    {"forward_a_match_across_the_end", "ab", fwd, 0, {1, 2}, "not found"},
    {"range_start_is_the_anchor", "^b", fwd, 0, {1, 9}, "found at 1, 1 bytes"},
    {"range_start_anchor_only_there", "^a", fwd, 0, {1, 9}, "not found"},
    {"range_end_is_the_anchor", "a$", back, 9, {0, 6}, "found at 5, 1 bytes"},
    {"range_end_anchor_backward_from_inside", "b$", back, 9, {0, 7}, "found at 6, 1 bytes"},
    {"backward_from_past_the_range", "ab", back, 9, {0, 7}, "found at 5, 2 bytes"},
    {"backward_a_match_across_the_first_byte", "ab", back, 9, {6, 4}, "found at 8, 2 bytes"},
};

class ExpressionWithin : public testing::TestWithParam<within_row> {
protected:
    test::temp_dir dir;
};

TEST_P(ExpressionWithin, FindsOnlyMatchesInsideIt)
{
    const within_row& row = GetParam();
    const std::string path = dir.path("within.bin");
    test::write_file(path, text_bytes("abab ab ab"));
    const test::open_file file(path);
    // The size, 10, is the length of the written text.
    search_request request{file.fd(), 10, row.start, row.direction};
    request.within = row.within;
    EXPECT_EQ(outcome(find_in_file(byte_expression(row.text, true), request)), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionWithin, testing::ValuesIn(within_rows),
                         [](const testing::TestParamInfo<within_row>& info) { return info.param.name; });

// ---- Progress, cancel, a shrinking file, a failing read --------------------------

class ExpressionRun : public testing::TestWithParam<search_direction> {
protected:
    test::temp_dir dir;
    // FE ED followed by two bytes from F0 to FF, four bytes in all; every test here expects it to
    // go unmatched, so each search runs until it stops or ends.
    const std::string absent = "\\xFE\\xED[\\xF0-\\xFF]{2}";

    // Forward from the first byte, backward from the last.
    [[nodiscard]] std::int64_t start_in(std::int64_t size) const { return GetParam() == fwd ? 0 : size - 1; }
};

TEST_P(ExpressionRun, ReportsProgressReadByRead)
{
    // 5 MiB: reads of 2, 2 and 1 MiB forward (and a few bytes more for the
    // longest match); blocks of 2 MiB starts backward, from the end.
    const layout_file file(dir, {5 * MiB, {{0, 5 * MiB}}, {}});
    // Reads of 2 MiB give covered counts of 2097152 and 4194304, then the last 1 MiB reaches
    // 5242880. Backward blocks give the same counts, and the total stays the same throughout.
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const search_result r =
        file.find(absent, GetParam(), start_in(5 * MiB), {},
                  [&](std::int64_t covered, std::int64_t total) { reports.emplace_back(covered, total); });
    EXPECT_EQ(outcome(r), "not found");
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected =
        GetParam() == fwd ? std::vector<std::pair<std::int64_t, std::int64_t>>{{2097152, 5242880},
                                                                               {4194304, 5242880},
                                                                               {5242880, 5242880}}
                          : std::vector<std::pair<std::int64_t, std::int64_t>>{
                                {2097152, 5242880}, {4194304, 5242880}, {5242880, 5242880}};
    EXPECT_EQ(reports, expected);
}

TEST_P(ExpressionRun, CancelledFromTheProgressStops)
{
    const layout_file file(dir, {16 * MiB, {{0, 16 * MiB}}, {}});
    std::stop_source source;
    int reports = 0;
    const search_result r =
        file.find(absent, GetParam(), start_in(16 * MiB), source.get_token(), [&](std::int64_t, std::int64_t) {
            ++reports;
            source.request_stop();
        });
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_EQ(reports, 1);
    // One read forward; one block backward, with the bytes around it.
    EXPECT_LE(r.bytes_read, 2 * MiB + 2 * 5);
}

TEST_P(ExpressionRun, AStopDuringAReadEndsItWithinAPiece)
{
    const layout_file file(dir, {4 * MiB, {{0, 4 * MiB}}, {}});
    std::stop_source source;
    const test::scoped_hooks hooks([&] {
        test::call_hooks h;
        // Each pread asks for a stop before it reads. The read still completes, and the search
        // must end with that piece instead of going on to the next.
        h.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            source.request_stop();
            return system_calls::real().pread(fd, buffer, size, offset);
        };
        return h;
    }());
    const search_result r = file.find(absent, GetParam(), start_in(4 * MiB), source.get_token());
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_LE(r.bytes_read, 2 * MiB + 2 * 5);
}

TEST_P(ExpressionRun, CancelledBeforeItStartsReadsNothing)
{
    const layout_file file(dir, {MiB, {{0, MiB}}, {}});
    std::stop_source source;
    source.request_stop();
    const search_result r = file.find(absent, GetParam(), start_in(MiB), source.get_token());
    EXPECT_EQ(outcome(r), "cancelled");
    // The stop is requested before the call, so nothing must be read.
    EXPECT_EQ(r.bytes_read, 0);
}

TEST_P(ExpressionRun, AFileThatShrinksIsReadBeyondItsEnd)
{
    const layout_file file(dir, {8 * MiB, {{0, 8 * MiB}}, {}});
    // The first progress report truncates the file from 8 MiB to 3 MiB, so a later read past 3 MiB
    // must throw.
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(file.path().c_str(), 3 * MiB), 0); };
    EXPECT_EQ(
        test::describe(test::io_error_of([&] { (void)file.find(absent, GetParam(), start_in(8 * MiB), {}, shrink); })),
        "100 Read beyond end of file");
}

TEST_P(ExpressionRun, AFailedReadThrowsItsError)
{
    const layout_file file(dir, {5 * MiB, {{0, 5 * MiB}}, {}});
    int reads = 0;
    test::call_hooks hooks;
    hooks.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        // The second pread fails with EIO, and the search must throw that error in either
        // direction.
        if (++reads == 2) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    const test::scoped_hooks hooked(hooks);
    EXPECT_EQ(test::describe(test::io_error_of([&] { (void)file.find(absent, GetParam(), start_in(5 * MiB)); })),
              "5 I/O error 5");
}

// Each test of ExpressionRun runs once forward and once backward, named forward and backward.
INSTANTIATE_TEST_SUITE_P(Directions, ExpressionRun, testing::Values(fwd, back),
                         [](const testing::TestParamInfo<search_direction>& info) {
                             return std::string(info.param == fwd ? "forward" : "backward");
                         });

}  // namespace
}  // namespace vantrel
