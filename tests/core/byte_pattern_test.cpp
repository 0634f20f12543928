/*
 * Tests byte_pattern and fold_partner through parameterized tables, each row built fresh by its
 * pattern function and named by its name field. The fold rows check fold_partner per code page:
 * one sweep over all 256 bytes, plus single bytes chosen at the edges of the letter ranges and
 * where the two pages differ. The pattern rows check whether a whole string matches, the shape a
 * pattern reports (length, exactness, whether zeros match, the bytes allowed at each position),
 * and which unit lists the constructor refuses with invalid_argument.
 */
#include "core/byte_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;

// A byte and its other-case partner on one code page; fold_partner is expected to map each of the
// two to the other.
struct case_pair {
    std::uint8_t upper;
    std::uint8_t lower;
};

// The case pairs of each page above ASCII, from the pages' charts.
const std::vector<case_pair> high_pairs_1250 = {
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA},
    {0xAF, 0xBF}, {0xBC, 0xBE}, {0xC0, 0xE0}, {0xC1, 0xE1}, {0xC2, 0xE2}, {0xC3, 0xE3}, {0xC4, 0xE4}, {0xC5, 0xE5},
    {0xC6, 0xE6}, {0xC7, 0xE7}, {0xC8, 0xE8}, {0xC9, 0xE9}, {0xCA, 0xEA}, {0xCB, 0xEB}, {0xCC, 0xEC}, {0xCD, 0xED},
    {0xCE, 0xEE}, {0xCF, 0xEF}, {0xD0, 0xF0}, {0xD1, 0xF1}, {0xD2, 0xF2}, {0xD3, 0xF3}, {0xD4, 0xF4}, {0xD5, 0xF5},
    {0xD6, 0xF6}, {0xD8, 0xF8}, {0xD9, 0xF9}, {0xDA, 0xFA}, {0xDB, 0xFB}, {0xDC, 0xFC}, {0xDD, 0xFD}, {0xDE, 0xFE},
};

// Unlike the 1250 list, 0x9F pairs here with 0xFF rather than with 0x8F, which the literal and
// matches rows below rely on.
const std::vector<case_pair> high_pairs_1252 = {
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}, {0xC0, 0xE0}, {0xC1, 0xE1}, {0xC2, 0xE2},
    {0xC3, 0xE3}, {0xC4, 0xE4}, {0xC5, 0xE5}, {0xC6, 0xE6}, {0xC7, 0xE7}, {0xC8, 0xE8}, {0xC9, 0xE9},
    {0xCA, 0xEA}, {0xCB, 0xEB}, {0xCC, 0xEC}, {0xCD, 0xED}, {0xCE, 0xEE}, {0xCF, 0xEF}, {0xD0, 0xF0},
    {0xD1, 0xF1}, {0xD2, 0xF2}, {0xD3, 0xF3}, {0xD4, 0xF4}, {0xD5, 0xF5}, {0xD6, 0xF6}, {0xD8, 0xF8},
    {0xD9, 0xF9}, {0xDA, 0xFA}, {0xDB, 0xFB}, {0xDC, 0xFC}, {0xDD, 0xFD}, {0xDE, 0xFE},
};

// The page under test and its list of high pairs; the name becomes the test's name.
struct fold_table_row {
    const char* name;
    code_page page;
    const std::vector<case_pair>* high_pairs;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const fold_table_row& row, std::ostream* os)
{
    *os << row.name;
}

class FoldTable : public testing::TestWithParam<fold_table_row> {};

// Builds the whole expected fold table and compares every byte, so a byte that should stay put but
// gets a partner also fails.
TEST_P(FoldTable, EveryByteGoesToItsPartnerOrStays)
{
    // Every byte starts mapped to itself; only the letters and pairs written below change that, so
    // for example 0xD7 must stay 0xD7 on both pages.
    std::vector<int> expected(256);
    for (int b = 0; b < 256; ++b)
        expected[static_cast<std::size_t>(b)] = b;
    // The 26 ASCII letters: 0x41..0x5A swap with 0x61..0x7A, the same on both pages.
    for (int i = 0; i < 26; ++i) {
        expected[static_cast<std::size_t>('A' + i)] = 'a' + i;
        expected[static_cast<std::size_t>('a' + i)] = 'A' + i;
    }
    // Each pair is written in both directions, so fold_partner applied twice to a listed byte
    // gives the byte back.
    for (const case_pair& p : *GetParam().high_pairs) {
        expected[p.upper] = p.lower;
        expected[p.lower] = p.upper;
    }
    for (int b = 0; b < 256; ++b) {
        // Puts the byte in any failure's message, since the single EXPECT_EQ runs 256 times.
        SCOPED_TRACE(b);
        EXPECT_EQ(fold_partner(GetParam().page, static_cast<std::uint8_t>(b)), expected[static_cast<std::size_t>(b)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FoldTable,
                         testing::Values(fold_table_row{"cp1250", code_page::windows_1250, &high_pairs_1250},
                                         fold_table_row{"cp1252", code_page::windows_1252, &high_pairs_1252}),
                         [](const testing::TestParamInfo<fold_table_row>& info) { return info.param.name; });

// One byte on one page and the partner written for it, checked without the full table above.
struct fold_literal_row {
    const char* name;
    code_page page;
    std::uint8_t byte;
    std::uint8_t partner;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const fold_literal_row& row, std::ostream* os)
{
    *os << row.name;
}

class FoldLiteral : public testing::TestWithParam<fold_literal_row> {};

TEST_P(FoldLiteral, GivesTheWrittenPartner)
{
    EXPECT_EQ(fold_partner(GetParam().page, GetParam().byte), GetParam().partner);
}

constexpr code_page cp1250 = code_page::windows_1250;
constexpr code_page cp1252 = code_page::windows_1252;

// Bytes just outside the letter ranges (0x40, 0x5B, 0x60, 0x7B), bytes with a partner on one page
// only (0x8D, 0xA3, 0xAA, 0x9F) and symbols between letters (0xD7, 0xF7) that must stay as they
// are.
const std::vector<fold_literal_row> fold_literal_rows = {
    {"nul_1250", cp1250, 0x00, 0x00},
    {"at_sign_before_A", cp1252, 0x40, 0x40},
    {"A", cp1252, 0x41, 0x61},
    {"Z", cp1250, 0x5A, 0x7A},
    {"bracket_after_Z", cp1250, 0x5B, 0x5B},
    {"backquote_before_a", cp1252, 0x60, 0x60},
    {"z", cp1252, 0x7A, 0x5A},
    {"brace_after_z", cp1252, 0x7B, 0x7B},
    {"del", cp1250, 0x7F, 0x7F},
    {"euro_1250", cp1250, 0x80, 0x80},
    {"f_hook_1252", cp1252, 0x83, 0x83},
    {"T_caron_1250", cp1250, 0x8D, 0x9D},
    {"unused_8D_1252", cp1252, 0x8D, 0x8D},
    {"z_acute_1250", cp1250, 0x9F, 0x8F},
    {"Y_diaeresis_1252", cp1252, 0x9F, 0xFF},
    {"caron_1250", cp1250, 0xA1, 0xA1},
    {"L_stroke_1250", cp1250, 0xA3, 0xB3},
    {"pound_1252", cp1252, 0xA3, 0xA3},
    {"a_ogonek_1250", cp1250, 0xB9, 0xA5},
    {"ordinal_1252", cp1252, 0xAA, 0xAA},
    {"s_cedilla_1250", cp1250, 0xBA, 0xAA},
    {"micro_1250", cp1250, 0xB5, 0xB5},
    {"micro_1252", cp1252, 0xB5, 0xB5},
    {"l_caron_1250", cp1250, 0xBE, 0xBC},
    {"C_caron_1250", cp1250, 0xC8, 0xE8},
    {"c_caron_1250", cp1250, 0xE8, 0xC8},
    {"E_grave_1252", cp1252, 0xC8, 0xE8},
    {"e_grave_1252", cp1252, 0xE8, 0xC8},
    {"times_1250", cp1250, 0xD7, 0xD7},
    {"times_1252", cp1252, 0xD7, 0xD7},
    {"sharp_s_1250", cp1250, 0xDF, 0xDF},
    {"sharp_s_1252", cp1252, 0xDF, 0xDF},
    {"divide_1252", cp1252, 0xF7, 0xF7},
    {"t_cedilla_1250", cp1250, 0xFE, 0xDE},
    {"dot_above_1250", cp1250, 0xFF, 0xFF},
    {"y_diaeresis_1252", cp1252, 0xFF, 0x9F},
};

INSTANTIATE_TEST_SUITE_P(Bytes, FoldLiteral, testing::ValuesIn(fold_literal_rows),
                         [](const testing::TestParamInfo<fold_literal_row>& info) { return info.param.name; });

// The pattern for "Ω" (CE A9) or "ω" (CF 89), then "a" or "A".
byte_pattern omega_a()
{
    // Three bytes long: the first unit's alternatives are two bytes each, the second's one byte.
    return byte_pattern({pattern_unit{{{0xCE, 0xA9}, {0xCF, 0x89}}}, pattern_unit{{{'a'}, {'A'}}}});
}

// "4D ?? 45".
byte_pattern mask_4d_any_45()
{
    // The middle place's mask of zero lets any byte through; the ends must be exactly 4D and 45.
    return byte_pattern::masked(bytes{0x4D, 0x00, 0x45}, bytes{0xFF, 0x00, 0xFF});
}

// `count` bytes from `first` on, `step` apart.
bytes every(unsigned first, unsigned step, unsigned count)
{
    // Each value is cut to 8 bits, so every(0x0F, 0x10, 16) gives 0F, 1F, ..., FF.
    bytes out;
    for (unsigned k = 0; k < count; ++k)
        out.push_back(static_cast<std::uint8_t>(first + k * step));
    return out;
}

// Takes `a` by value and appends `b` to it, giving a followed by b.
bytes joined(bytes a, const bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A pattern, a string of its length or shorter, and whether matches() accepts the whole string.
struct matches_row {
    const char* name;
    byte_pattern (*pattern)();
    bytes text;
    bool matches;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const matches_row& row, std::ostream* os)
{
    *os << row.name;
}

class PatternMatches : public testing::TestWithParam<matches_row> {};

TEST_P(PatternMatches, TellsTheStringsItMatches)
{
    // pattern() builds a new byte_pattern for each run of the test.
    EXPECT_EQ(GetParam().pattern().matches(GetParam().text), GetParam().matches);
}

const std::vector<matches_row> matches_rows = {
    {"exact_same",
     [] {
         // The string is the pattern itself, so an exact pattern must accept it.
         return byte_pattern::exact(bytes{0xDE, 0xAD});
     },
     {0xDE, 0xAD},
     true},
    {"exact_other_byte",
     [] {
         return byte_pattern::exact(bytes{0xDE, 0xAD});
     },
     {0xDE, 0xAE},
     false},
    {"exact_shorter",
     [] {
         // A one-byte string against a two-byte pattern: a string shorter than the pattern does
         // not match.
         return byte_pattern::exact(bytes{0xDE, 0xAD});
     },
     {0xDE},
     false},
    {"exact_letter_other_case", [] { return byte_pattern::exact(bytes{'a'}); }, {'A'}, false},
    {"folded_1250_c_caron",
     [] {
         // With case ignored, the E8 place takes C8 as well and the 'x' place takes 'X', so C8 'X'
         // matches.
         return byte_pattern::ignoring_case(bytes{0xE8, 'x'}, cp1250);
     },
     {0xC8, 'X'},
     true},
    {"folded_1252_e_grave",
     [] {
         // On 1252 the same byte E8 also pairs with C8; this row's string keeps 'x' in the
         // pattern's own case.
         return byte_pattern::ignoring_case(bytes{0xE8, 'x'}, cp1252);
     },
     {0xC8, 'x'},
     true},
    {"folded_1250_not_1252_pair", [] { return byte_pattern::ignoring_case(bytes{0x9F}, cp1250); }, {0xFF}, false},
    {"folded_1252_y_diaeresis", [] { return byte_pattern::ignoring_case(bytes{0x9F}, cp1252); }, {0xFF}, true},
    {"folded_sharp_s_alone", [] { return byte_pattern::ignoring_case(bytes{0xDF}, cp1252); }, {0xDF}, true},
    {"units_capital_omega", omega_a, {0xCE, 0xA9, 'a'}, true},
    {"units_small_omega", omega_a, {0xCF, 0x89, 'A'}, true},
    // Bytes of the two forms mixed make other letters: CE 89 is "Ή", CF A9 "ϩ".
    {"units_mixed_CE_89", omega_a, {0xCE, 0x89, 'a'}, false},
    {"units_mixed_CF_A9", omega_a, {0xCF, 0xA9, 'a'}, false},
    // Hex masks: the bits a mask leaves out may be anything.
    {"mask_any_byte", mask_4d_any_45, {0x4D, 0x99, 0x45}, true},
    {"mask_any_byte_other_fixed_byte", mask_4d_any_45, {0x4D, 0x99, 0x46}, false},
    {"mask_high_nibble", [] { return byte_pattern::masked(bytes{0x40}, bytes{0xF0}); }, {0x4A}, true},
    {"mask_high_nibble_other", [] { return byte_pattern::masked(bytes{0x40}, bytes{0xF0}); }, {0x5A}, false},
    {"mask_low_nibble", [] { return byte_pattern::masked(bytes{0x0F}, bytes{0x0F}); }, {0xAF}, true},
    {"mask_low_nibble_other", [] { return byte_pattern::masked(bytes{0x0F}, bytes{0x0F}); }, {0xAE}, false},
    // A mask over a unit of two alternatives: "A" or "a" in the high nibble.
    {"mask_over_alternatives",
     [] {
         // The mask F0 keeps only the high nibble of each alternative, so the place takes 40..4F
         // or 60..6F: 0x6C is in, and 0x5C, below, is not.
         return byte_pattern({pattern_unit{{{0x41}, {0x61}}, {0xF0}}});
     },
     {0x6C},
     true},
    {"mask_over_alternatives_other",
     [] {
         return byte_pattern({pattern_unit{{{0x41}, {0x61}}, {0xF0}}});
     },
     {0x5C},
     false},
};

INSTANTIATE_TEST_SUITE_P(Patterns, PatternMatches, testing::ValuesIn(matches_rows),
                         [](const testing::TestParamInfo<matches_row>& info) { return info.param.name; });

// bytes_at holds the distinct bytes a position allows in ascending order; the rows show duplicates
// collapsed and 'Q' listed before 'q'.
struct shape_row {
    const char* name;
    byte_pattern (*pattern)();
    std::size_t length;
    bool exact;
    bool matches_zeros;
    std::vector<bytes> bytes_at;  // at each position
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const shape_row& row, std::ostream* os)
{
    *os << row.name;
}

class PatternShape : public testing::TestWithParam<shape_row> {};

// In every row matches_zeros holds exactly when each position's list contains 00, and is_exact
// exactly when each list has one byte.
TEST_P(PatternShape, HasTheWrittenLengthAndPlaces)
{
    const byte_pattern pattern = GetParam().pattern();
    EXPECT_EQ(pattern.length(), GetParam().length);
    EXPECT_EQ(pattern.is_exact(), GetParam().exact);
    EXPECT_EQ(pattern.matches_zeros(), GetParam().matches_zeros);
    for (std::size_t p = 0; p < GetParam().bytes_at.size(); ++p)
        EXPECT_EQ(pattern.bytes_at(p), GetParam().bytes_at[p]) << "position " << p;
    // The position equal to the length is one past the last, so bytes_at throws out_of_range
    // there.
    EXPECT_THROW((void)pattern.bytes_at(GetParam().length), std::out_of_range);
}

const std::vector<shape_row> shape_rows = {
    {"exact",
     [] {
         // 00 appears at one place only, so the pattern does not match zeros.
         return byte_pattern::exact(bytes{0x00, 0xFF, 0x41});
     },
     3,
     true,
     false,
     {{0x00}, {0xFF}, {0x41}}},
    {"exact_zeros",
     [] {
         return byte_pattern::exact(bytes{0, 0});
     },
     2,
     true,
     true,
     {{0x00}, {0x00}}},
    // A digit has no other case: a folded pattern of digits is exact.
    {"folded_digits",
     [] {
         // Digits have no partner, so ignoring case leaves one byte per place.
         return byte_pattern::ignoring_case(bytes{'4', '2'}, cp1250);
     },
     2,
     true,
     false,
     {{'4'}, {'2'}}},
    {"folded_letters",
     [] {
         // On 1250 E8 pairs with C8, and 'Q' with 'q'.
         return byte_pattern::ignoring_case(bytes{'Q', 0xE8}, cp1250);
     },
     2,
     false,
     false,
     {{'Q', 'q'}, {0xC8, 0xE8}}},
    {"folded_zero",
     [] {
         // 00 folds to itself, so each place allows only zero.
         return byte_pattern::ignoring_case(bytes{0, 0}, cp1252);
     },
     2,
     true,
     true,
     {{0}, {0}}},
    {"units", omega_a, 3, false, false, {{0xCE, 0xCF}, {0x89, 0xA9}, {'A', 'a'}}},
    {"units_repeated_alternative",
     [] {
         // Two equal alternatives collapse into one, leaving one byte per place and an exact
         // pattern.
         return byte_pattern({pattern_unit{{{7, 8}, {7, 8}}}});
     },
     2,
     true,
     false,
     {{7}, {8}}},
    {"units_with_zeros",
     [] {
         // Positions come from units in order: 41 or 00, then 00 from both alternatives, then the
         // second unit's 00 or 20, so every place allows zero.
         return byte_pattern({pattern_unit{{{0x41, 0x00}, {0x00, 0x00}}}, pattern_unit{{{0x00}, {0x20}}}});
     },
     3,
     false,
     true,
     {{0x00, 0x41}, {0x00}, {0x00, 0x20}}},
    {"units_one_without_zeros",
     [] {
         // The second unit's places exclude 00, which is enough for matches_zeros to be false.
         return byte_pattern({pattern_unit{{{0x00}, {0x20}}}, pattern_unit{{{0x41}, {0x61}}}});
     },
     2,
     false,
     false,
     {{0x00, 0x20}, {0x41, 0x61}}},
    // "4D ?? ?F": the bits left out are cleared, so 12 counts as 00.
    {"mask",
     [] {
         // The 12 under mask 00 is ignored, so the middle place allows all 256 bytes, and "?F"
         // allows the sixteen bytes ending in F.
         return byte_pattern::masked(bytes{0x4D, 0x12, 0x0F}, bytes{0xFF, 0x00, 0x0F});
     },
     3,
     false,
     false,
     {{0x4D}, every(0x00, 1, 256), every(0x0F, 0x10, 16)}},
    // "?? 0?": 05 under no bits is 00.
    {"mask_of_zeros",
     [] {
         return byte_pattern::masked(bytes{0x05, 0x00}, bytes{0x00, 0xF0});
     },
     2,
     false,
     true,
     {every(0x00, 1, 256), every(0x00, 1, 16)}},
    // A mask of every bit is no mask.
    {"mask_of_every_bit",
     [] {
         // With every bit fixed each place allows one byte, so the pattern counts as exact.
         return byte_pattern::masked(bytes{0xAB, 0xCD}, bytes{0xFF, 0xFF});
     },
     2,
     true,
     false,
     {{0xAB}, {0xCD}}},
    {"mask_over_alternatives",
     [] {
         // The 32 bytes 40..4F and 60..6F, as the mask keeps only each alternative's high nibble.
         return byte_pattern({pattern_unit{{{0x41}, {0x61}}, {0xF0}}});
     },
     1,
     false,
     false,
     {joined(every(0x40, 1, 16), every(0x60, 1, 16))}},
};

INSTANTIATE_TEST_SUITE_P(Patterns, PatternShape, testing::ValuesIn(shape_rows),
                         [](const testing::TestParamInfo<shape_row>& info) { return info.param.name; });

// A list of units that byte_pattern's constructor must refuse.
struct refused_row {
    const char* name;
    std::vector<pattern_unit> units;
};

class PatternRefused : public testing::TestWithParam<refused_row> {};

TEST_P(PatternRefused, ThrowsInvalidArgument)
{
    EXPECT_THROW(byte_pattern{GetParam().units}, std::invalid_argument);
}

// Each row breaks one rule: at least one unit, at least one alternative per unit, no empty
// alternative, equal lengths within a unit, a total length of at most 65536 (this row has 65537),
// and a mask as long as its alternatives.
const std::vector<refused_row> refused_rows = {
    {"no_units", {}},
    {"unit_without_alternatives", {pattern_unit{{{1}}}, pattern_unit{}}},
    {"empty_alternative", {pattern_unit{{{1}, {}}}}},
    {"lengths_differ_in_a_unit", {pattern_unit{{{0xC3, 0x9F}, {'s'}}}}},
    {"longer_than_the_limit", {pattern_unit{{bytes(65536, 1)}}, pattern_unit{{{2}}}}},
    {"mask_of_another_length", {pattern_unit{{{1, 2}}, {0xFF}}}},
};

INSTANTIATE_TEST_SUITE_P(Units, PatternRefused, testing::ValuesIn(refused_rows),
                         [](const testing::TestParamInfo<refused_row>& info) { return info.param.name; });

TEST(PatternLimit, TheLongestPatternIsAccepted)
{
    // Exactly 65536 bytes is accepted, one more than the refused row's limit allows.
    EXPECT_EQ(byte_pattern({pattern_unit{{bytes(65536, 1)}}}).length(), 65536u);
    // The factory functions enforce the same rules: no bytes, or a mask shorter than its bytes, is
    // refused.
    EXPECT_THROW(byte_pattern::exact(bytes{}), std::invalid_argument);
    EXPECT_THROW(byte_pattern::masked(bytes{}, bytes{}), std::invalid_argument);
    EXPECT_THROW(byte_pattern::masked(bytes{1, 2}, bytes{0xFF}), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel
