#include "core/byte_matcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <stop_token>
#include <string>
#include <tuple>
#include <vector>

#include "naive_match.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using set_test = byte_matcher::set_test;
constexpr std::size_t npos = byte_matcher::npos;

// ---- The matcher against a naive search -------------------------------------------

// A pattern, the byte strings the background it is searched in is made of, and
// the filter the matcher must choose for it (so that the table covers each one).
struct differential_row {
    const char* name;
    byte_pattern (*pattern)();
    std::vector<bytes> background_forms;
    set_test filter;
};

// A string the pattern matches, the `variant`th: over the variants each
// alternative of each unit stands in its place, and the bits a mask leaves out
// take varied values.
bytes instance_of(const byte_pattern& pattern, std::size_t variant)
{
    bytes out;
    std::size_t i = 0;
    for (const pattern_unit& unit : pattern.units()) {
        const bytes& alternative = unit.alternatives[(variant + i++) % unit.alternatives.size()];
        for (std::size_t k = 0; k < alternative.size(); ++k) {
            const auto free_bits = static_cast<std::uint8_t>(unit.mask.empty() ? 0 : ~unit.mask[k]);
            const auto varied = static_cast<std::uint8_t>(variant * 37 + i * 11 + k * 101);
            out.push_back(static_cast<std::uint8_t>(alternative[k] | (varied & free_bits)));
        }
    }
    return out;
}

using test::naive_match_at;

// The starts of matches in `data` from `from` to `to` (inclusive, clipped to the
// starts there are), ascending.
std::vector<std::size_t> naive_matches(const byte_pattern& pattern, std::span<const std::uint8_t> data,
                                       std::size_t from, std::size_t to)
{
    std::vector<std::size_t> out;
    for (std::size_t i = from; i <= to && i + pattern.length() <= data.size(); ++i) {
        if (naive_match_at(pattern, data.data() + i))
            out.push_back(i);
    }
    return out;
}

// Buffers up to this size: two blocks of 256 starts and some starts left over,
// whatever the pattern's length.
constexpr std::size_t largest_buffer = 600;

// What a buffer holds besides the placed pattern.
enum class background {
    // The row's forms at random, so that near matches abound: every block of
    // starts has candidates and is looked at start by start.
    noisy,
    // A byte no place allows: the placed bytes are the only candidates, so that
    // the blocks looked at together must find them.
    quiet
};

// The background of the largest buffer: the forms drawn at random (a fixed seed),
// then mended where they happen to match, so that a buffer holds no match but the
// one placed in it.
bytes background_of(const differential_row& row, const byte_pattern& pattern, background kind)
{
    if (kind == background::quiet)
        return bytes(largest_buffer, '.');
    std::minstd_rand random(20240611);
    const auto any_form = [&]() -> const bytes& {
        return row.background_forms[random() % row.background_forms.size()];
    };
    bytes out;
    while (out.size() < largest_buffer) {
        const bytes& form = any_form();
        out.insert(out.end(), form.begin(), form.end());
    }
    out.resize(largest_buffer);
    for (int round = 0; round < 10000; ++round) {
        const std::vector<std::size_t> hits = naive_matches(pattern, out, 0, largest_buffer);
        if (hits.empty())
            return out;
        out[hits.front() + random() % pattern.length()] = any_form().front();
    }
    ADD_FAILURE() << "the background could not be mended";
    return out;
}

// The counts of starts (size - length + 1) whose buffers get the pattern at each
// of their starts: a few and half a block, then one block of 256 and two, each
// with a block less one, none and one start left over; and the largest buffer.
// Every size is searched with nothing placed.
const std::vector<std::size_t> start_counts = {1, 2, 3, 128, 255, 256, 257, 511, 512, 513};

void PrintTo(const differential_row& row, std::ostream* os)
{
    *os << row.name;
}

void PrintTo(background kind, std::ostream* os)
{
    *os << (kind == background::noisy ? "noisy" : "quiet");
}

class MatcherAgainstNaive : public testing::TestWithParam<std::tuple<differential_row, background>> {};

// Both directions give what a naive search gives: at the edges of the blocks the
// matcher looks at together, in the starts left over at either end, and where the
// placed bytes make a match with their neighbours (the last such start is the
// last match). No size finds anything in the bare background.
TEST_P(MatcherAgainstNaive, FindsWhatANaiveSearchFinds)
{
    const auto& [row, kind] = GetParam();
    const byte_pattern pattern = row.pattern();
    const byte_matcher matcher(pattern);
    ASSERT_EQ(matcher.filter(), row.filter);
    const bytes background = background_of(row, pattern, kind);
    const std::size_t length = pattern.length();

    for (std::size_t size = 0; size <= largest_buffer; ++size) {
        const std::span<const std::uint8_t> data(background.data(), size);
        ASSERT_EQ(matcher.find_first(data), npos) << "size " << size << ", nothing placed";
        ASSERT_EQ(matcher.find_last(data), npos) << "size " << size << ", nothing placed";
    }

    std::vector<std::size_t> sizes;
    for (const std::size_t starts : start_counts)
        sizes.push_back(starts + length - 1);
    sizes.push_back(largest_buffer);
    bytes buffer = background;
    for (const std::size_t size : sizes) {
        const std::span<const std::uint8_t> data(buffer.data(), size);
        for (std::size_t start = 0; start + length <= size; ++start) {
            const auto at = buffer.begin() + static_cast<std::ptrdiff_t>(start);
            const bytes instance = instance_of(pattern, start);
            std::copy(instance.begin(), instance.end(), at);
            // Only starts that reach the placed bytes can match.
            const std::vector<std::size_t> hits =
                naive_matches(pattern, data, start < length ? 0 : start - length + 1, start + length - 1);
            ASSERT_FALSE(hits.empty());
            ASSERT_EQ(matcher.find_first(data), hits.front()) << "size " << size << ", placed at " << start;
            ASSERT_EQ(matcher.find_last(data), hits.back()) << "size " << size << ", placed at " << start;
            std::copy_n(background.begin() + static_cast<std::ptrdiff_t>(start), length, at);
        }
    }
}

constexpr code_page cp1250 = code_page::windows_1250;
constexpr code_page cp1252 = code_page::windows_1252;

const std::vector<differential_row> differential_rows = {
    // One byte: memchr and memrchr. The background cannot hold it.
    {"single_byte", [] { return byte_pattern::exact(bytes{'b'}); }, {{'a'}}, set_test::one_byte},
    {"exact",
     [] {
         return byte_pattern::exact(bytes{'a', 'b', 'a', 'a', 'b'});
     },
     {{'a'}, {'b'}},
     set_test::one_byte},
    // Each place allows a letter's two cases, one bit apart.
    {"masked",
     [] {
         return byte_pattern::ignoring_case(bytes{'a', 'B', 'b', 'A'}, cp1252);
     },
     {{'a'}, {'A'}, {'b'}, {'B'}},
     set_test::masked},
    // "Ą" A5 and "ą" B9 differ in three bits; the "z" place is the first of the
    // filter, an "ą" place the second.
    {"two_bytes",
     [] {
         return byte_pattern::ignoring_case(bytes{0xA5, 'z', 0xB9, 0xB9}, cp1250);
     },
     {{0xA5}, {0xB9}, {'z'}, {'Z'}},
     set_test::two_bytes},
    // Three forms of each letter: no place allows two bytes or fewer.
    {"none",
     [] {
         const pattern_unit a{{{'a'}, {'A'}, {0xE1}}};
         const pattern_unit b{{{'b'}, {'B'}, {0xE2}}};
         return byte_pattern({a, b, a, b});
     },
     {{'a'}, {'A'}, {0xE1}, {'b'}, {'B'}, {0xE2}},
     set_test::none},
    // "Ω" CE A9 or "ω" CF 89 in UTF-8, then "a" or "A"; the background holds
    // their bytes mixed too (CE 89 "Ή", CF A9 "ϩ"), which are other letters.
    {"utf8_units",
     [] {
         const pattern_unit omega{{{0xCE, 0xA9}, {0xCF, 0x89}}};
         const pattern_unit a{{{'a'}, {'A'}}};
         return byte_pattern({omega, a, omega});
     },
     {{0xCE, 0xA9}, {0xCF, 0x89}, {0xCE, 0x89}, {0xCF, 0xA9}, {'a'}, {'A'}},
     set_test::masked},
    // Hex masks. "4D 5A ?? ?? 50 45": filtered on its first and last byte.
    {"mask_signature",
     [] {
         return byte_pattern::masked(bytes{0x4D, 0x5A, 0, 0, 0x50, 0x45}, bytes{0xFF, 0xFF, 0, 0, 0xFF, 0xFF});
     },
     {{0x4D}, {0x5A}, {0x50}, {0x45}, {0x00}, {0x99}},
     set_test::one_byte},
    // "4? ?F 4?": every place lets sixteen bytes through.
    {"mask_nibbles",
     [] {
         return byte_pattern::masked(bytes{0x40, 0x0F, 0x40}, bytes{0xF0, 0x0F, 0xF0});
     },
     {{0x4F}, {0x3F}, {0x5F}, {0x41}, {0x1E}, {0x4E}},
     set_test::masked},
    // "?? ?? 41 ??": one fixed place, both ends of the filter.
    {"mask_one_fixed_byte",
     [] {
         return byte_pattern::masked(bytes{0, 0, 0x41, 0}, bytes{0, 0, 0xFF, 0});
     },
     {{0x42}, {0x43}, {0xC1}},
     set_test::one_byte},
    // "DE AD ?E B?": the fixed run anchors it; the nibbles are checked after.
    {"mask_fixed_run_and_nibbles",
     [] {
         return byte_pattern::masked(bytes{0xDE, 0xAD, 0x0E, 0xB0}, bytes{0xFF, 0xFF, 0x0F, 0xF0});
     },
     {{0xDE}, {0xAD}, {0x0E}, {0xB0}, {0xDE, 0xAD, 0x0F}},
     set_test::one_byte},
    // "a" or "A", then "4?": both places take the masked test; the letter's, which
    // lets two bytes through, comes first.
    {"mask_and_case_pair",
     [] {
         return byte_pattern({pattern_unit{{{'a'}, {'A'}}}, pattern_unit{{{0x40}}, {0xF0}}});
     },
     {{'a'}, {'A'}, {0x40}, {0x5F}},
     set_test::masked},
    // "Ą" A5 or "ą" B9, then "4?": no one test holds two bytes three bits apart
    // and sixteen, so the filter looks at the pair's place alone.
    {"mask_beside_a_pair",
     [] {
         return byte_pattern({pattern_unit{{{0xA5}, {0xB9}}}, pattern_unit{{{0x40}}, {0xF0}}});
     },
     {{0xA5}, {0xB9}, {0x40}, {0x5F}},
     set_test::two_bytes},
    // A mask over a unit of two alternatives: "ab" or "bc", its second byte any.
    {"mask_over_alternatives",
     [] {
         return byte_pattern({pattern_unit{{{'a', 'b'}, {'b', 'c'}}, {0xFF, 0x00}}, pattern_unit{{{'c'}}}});
     },
     {{'a'}, {'b'}, {'c'}, {'d'}, {'d'}},
     set_test::two_bytes},
};

INSTANTIATE_TEST_SUITE_P(Table, MatcherAgainstNaive,
                         testing::Combine(testing::ValuesIn(differential_rows),
                                          testing::Values(background::noisy, background::quiet)),
                         [](const testing::TestParamInfo<std::tuple<differential_row, background>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == background::noisy ? "_noisy" : "_quiet");
                         });

// A mask of nothing but "??" matches at every start: no place to filter on.
TEST(MatcherOfAnyBytes, FindsTheFirstAndTheLastStart)
{
    const byte_pattern any = byte_pattern::masked(bytes{0, 0, 0}, bytes{0, 0, 0});
    const byte_matcher matcher(any);
    EXPECT_EQ(matcher.filter(), set_test::none);
    const bytes data(300, 0x5C);
    EXPECT_EQ(matcher.find_first(data), 0u);
    EXPECT_EQ(matcher.find_last(data), 297u);
    EXPECT_EQ(matcher.find_first(std::span(data).first(2)), npos);
}

// ---- A stop during set-up -----------------------------------------------------------

TEST(MatcherSetUp, AStopRequestedFirstLeavesAMatcherThatFindsNothing)
{
    const bytes text(65536, 'q');
    const byte_pattern pattern = byte_pattern::ignoring_case(text, cp1252);
    std::stop_source source;
    source.request_stop();
    const byte_matcher stopped(pattern, source.get_token());
    EXPECT_TRUE(stopped.stopped());
    EXPECT_EQ(stopped.find_first(text), npos);
    EXPECT_EQ(stopped.find_last(text), npos);

    const byte_matcher whole(pattern, std::stop_source().get_token());
    EXPECT_FALSE(whole.stopped());
    EXPECT_EQ(whole.find_first(text), 0u);
    EXPECT_EQ(whole.find_last(text), 0u);
}

}  // namespace
}  // namespace vantrel
