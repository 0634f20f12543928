/*
 * Table-driven tests of the typed-input parsers: hex byte patterns, the pattern length limit,
 * single offsets, and ranges given as first and last byte or as first byte and length. Each case
 * runs the parser inside result_of and turns the outcome into one string: the value written back,
 * or "error: " and the input_error's message. Every table row therefore compares with a single
 * EXPECT_EQ. The rows are printed and named by their name field, so a failure names its row.
 */
#include "core/typed_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors.h"

namespace vantrel {
namespace {

// What a parse gives: its value, or "error: " and the message of the
// input_error it throws.
template <class Parse>
std::string result_of(Parse&& parse)
{
    try {
        // Any exception other than input_error passes through and fails the test, rather than
        // becoming an expected error string.
        return parse();
    } catch (const input_error& e) {
        return std::string("error: ") + e.what();
    }
}

// A pattern written back as hex, each byte as two upper-case digits and "?" for
// a nibble that may be anything: "4D 5A ?? ?F".
std::string hex_text(const byte_pattern& pattern)
{
    // Only the first 16 characters are indexed; the array's terminating zero is never used.
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const pattern_unit& unit : pattern.units()) {
        // These two checks fail the test on a unit that holds more than one alternative or a byte
        // sequence, since the hex syntax tested here can only make one byte per unit.
        EXPECT_EQ(unit.alternatives.size(), 1u);
        EXPECT_EQ(unit.alternatives.front().size(), 1u);
        const std::uint8_t value = unit.alternatives.front().front();
        // An empty mask stands for a fully fixed byte.
        const std::uint8_t mask = unit.mask.empty() ? 0xFF : unit.mask.front();
        if (!out.empty())
            out += ' ';
        // Each nibble prints as a digit when its mask bits are all set and as "?" when all clear.
        // "!" marks a partial mask, which no expected string contains, so one shows as a mismatch.
        // For example, a mask of 0xF0 with value 0x40 prints "4?".
        out += (mask & 0xF0) == 0xF0 ? digits[value >> 4] : (mask & 0xF0) == 0 ? '?' : '!';
        out += (mask & 0x0F) == 0x0F ? digits[value & 0xF] : (mask & 0x0F) == 0 ? '?' : '!';
    }
    return out;
}

std::string hex_result(const std::string& text)
{
    // Parses and writes back in one call, so a parse error becomes the compared string.
    return result_of([&] { return hex_text(parse_hex_pattern(text)); });
}

struct hex_row {
    const char* name;
    std::string text;
    // Holds the write-back in hex_text's form, so "DEADBEEF" is expected as "DE AD BE EF".
    std::string expected;  // the pattern written back as hex, or the error
};

// Printed by its name: GoogleTest would print the row's bytes, its strings' unused
// room among them, which memcheck reports as read before written.
void PrintTo(const hex_row& row, std::ostream* os)
{
    *os << row.name;
}

class HexInput : public testing::TestWithParam<hex_row> {};

TEST_P(HexInput, GivesTheBytesOrSaysWhatIsWrong)
{
    // The same test body runs for every row of hex_rows.
    EXPECT_EQ(hex_result(GetParam().text), GetParam().expected);
}

// Separators, prefixes and case all vanish in the write-back, and a joined token splits into bytes
// two digits at a time. Errors quote the whole offending token, e.g. "DE,AD" rather than ","
// alone. An odd count of digits gets the longer mask hint only when the token holds a "?". A "?"
// standing alone as a token has a message of its own, while one left over after other digits
// counts as an odd digit. The cut row of 45 Q shows the quote kept to 40 characters followed by
// "...".
const std::vector<hex_row> hex_rows = {
    {"spaced", "DE AD be ef", "DE AD BE EF"},
    {"joined", "DEADBEEF", "DE AD BE EF"},
    {"prefixed", "0xDE 0xAD", "DE AD"},
    {"capital_prefix_joined", "0XdeAD", "DE AD"},
    {"tabs_and_runs_of_spaces", "\t00  01\t\tff ", "00 01 FF"},
    {"every_digit", "0123456789 abcdef ABCDEF", "01 23 45 67 89 AB CD EF AB CD EF"},
    {"one_byte", "7f", "7F"},
    {"zero_prefixed_zero", "0x00", "00"},
    // Masks: "??" any byte, a "?" for one nibble of it.
    {"mask_signature", "4D 5A ?? ?? 50 45", "4D 5A ?? ?? 50 45"},
    {"mask_high_nibble", "4?", "4?"},
    {"mask_low_nibble", "?f", "?F"},
    {"mask_joined", "4D??5a?0", "4D ?? 5A ?0"},
    {"mask_prefixed", "0x?? 0X1?", "?? 1?"},
    {"mask_only", "??", "??"},
    {"lone_question_mark", "4D ? 5A", "error: A lone \"?\" is half a byte: type \"??\" for any byte"},
    {"three_question_marks", "???",
     "error: Odd number of hex digits: \"???\" (each byte takes two: \"??\" is any byte, \"4?\" or \"?F\" one nibble)"},
    {"odd_nibble_after_a_mask", "4D5A?",
     "error: Odd number of hex digits: \"4D5A?\" (each byte takes two: \"??\" is any byte, \"4?\" or \"?F\" one "
     "nibble)"},
    {"question_mark_after_prefix", "0x?",
     "error: Odd number of hex digits: \"0x?\" (each byte takes two: \"??\" is any byte, \"4?\" or \"?F\" one nibble)"},
    {"other_wildcard", "4D *", "error: Not a hex byte: \"*\""},
    {"empty", "", "error: Nothing to find: type the bytes in hex, e.g. \"DE AD BE EF\""},
    {"blank", " \t ", "error: Nothing to find: type the bytes in hex, e.g. \"DE AD BE EF\""},
    {"not_hex", "DE GZ", "error: Not a hex byte: \"GZ\""},
    {"not_hex_in_a_long_token", "DEADBEEG", "error: Not a hex byte: \"DEADBEEG\""},
    {"comma_separated", "DE,AD", "error: Not a hex byte: \"DE,AD\""},
    {"prefix_twice", "0x0x12", "error: Not a hex byte: \"0x0x12\""},
    {"x_without_zero", "x12", "error: Not a hex byte: \"x12\""},
    {"odd_digits", "ABC", "error: Odd number of hex digits: \"ABC\" (each byte takes two)"},
    {"one_digit", "DE A", "error: Odd number of hex digits: \"A\" (each byte takes two)"},
    {"odd_after_prefix", "0x123", "error: Odd number of hex digits: \"0x123\" (each byte takes two)"},
    {"lone_prefix", "DE 0x", "error: No hex digits after \"0x\""},
    {"lone_capital_prefix", "0X AD", "error: No hex digits after \"0X\""},
    // UTF-8 text: no hex digits, quoted as typed.
    {"letters_beyond_ascii", "\xC4\x8D\xC4\x8D", "error: Not a hex byte: \"\xC4\x8D\xC4\x8D\""},
    {"newline", "DE\nAD", "error: Not a hex byte: \"DE\nAD\""},
    // 41 characters: cut after 40, before the cut would split a character.
    {"long_token_cut", std::string(39, 'Z') + "\xC4\x8D", "error: Not a hex byte: \"" + std::string(39, 'Z') + "...\""},
    {"long_token_cut_ascii", std::string(45, 'Q'), "error: Not a hex byte: \"" + std::string(40, 'Q') + "...\""},
};

// The name generator makes each row's name part of its test name, e.g.
// Table/HexInput.GivesTheBytesOrSaysWhatIsWrong/spaced.
INSTANTIATE_TEST_SUITE_P(Table, HexInput, testing::ValuesIn(hex_rows),
                         [](const testing::TestParamInfo<hex_row>& info) { return info.param.name; });

struct length_row {
    const char* name;
    std::size_t bytes;
    // Holds either the text "accepted" or the full error string.
    std::string expected;  // "accepted", or the error
};

// Printed by its name: GoogleTest would print the row's bytes, its strings' unused
// room among them, which memcheck reports as read before written.
void PrintTo(const length_row& row, std::ostream* os)
{
    *os << row.name;
}

class PatternLength : public testing::TestWithParam<length_row> {};

TEST_P(PatternLength, IsAcceptedUpToTheLimit)
{
    EXPECT_EQ(result_of([&] {
                  // The check returns nothing when the length is allowed, so the lambda supplies
                  // "accepted" itself.
                  check_pattern_length(GetParam().bytes);
                  return std::string("accepted");
              }),
              GetParam().expected);
}

// The limit is inclusive: 65536 passes and 65537 fails. The largest row is the largest 64-bit
// size, and the message prints it in full.
const std::vector<length_row> length_rows = {
    {"one_byte", 1, "accepted"},
    {"the_limit", 65536, "accepted"},
    {"one_more", 65537, "error: Too many bytes: 65537 (at most 65536)"},
    // 30,000 CJK characters in UTF-8.
    {"cjk_text", 90000, "error: Too many bytes: 90000 (at most 65536)"},
    {"largest_size", 18446744073709551615u, "error: Too many bytes: 18446744073709551615 (at most 65536)"},
};

INSTANTIATE_TEST_SUITE_P(Table, PatternLength, testing::ValuesIn(length_rows),
                         [](const testing::TestParamInfo<length_row>& info) { return info.param.name; });

// Runs the real parser at the limit, which the table above tests only through
// check_pattern_length. Both fully fixed bytes and "any byte" masks count toward it.
TEST(HexInputLength, TheLongestPatternAndOneByteMore)
{
    // Builds 65536 "ab" pairs as a single joined token of 131072 digits. Adding " cd" makes 65537
    // bytes.
    std::string longest;
    for (int i = 0; i < 65536; ++i)
        longest += "ab";
    EXPECT_EQ(parse_hex_pattern(longest).length(), 65536u);
    EXPECT_EQ(hex_result(longest + " cd"), "error: Too many bytes: 65537 (at most 65536)");
    std::string any(2 * 65536, '?');
    EXPECT_EQ(parse_hex_pattern(any).length(), 65536u);
    EXPECT_EQ(hex_result(any + "??"), "error: Too many bytes: 65537 (at most 65536)");
}

struct offset_row {
    const char* name;
    std::string text;
    // This is the position that a signed entry such as "+16" or "-16" moves from.
    std::int64_t cursor;
    // Valid offsets run from 0 to file_size - 1, so a file of size 0 accepts none.
    std::int64_t file_size;
    std::string expected;  // the offset, or the error
};

// Printed by its name: GoogleTest would print the row's bytes, its strings' unused
// room among them, which memcheck reports as read before written.
void PrintTo(const offset_row& row, std::ostream* os)
{
    *os << row.name;
}

class OffsetInput : public testing::TestWithParam<offset_row> {};

TEST_P(OffsetInput, GivesTheOffsetOrSaysWhatIsWrong)
{
    const offset_row& row = GetParam();
    // The parsed offset is printed in decimal, so a hex entry such as "0x3E7" is expected as
    // "999".
    EXPECT_EQ(result_of([&] { return std::to_string(parse_offset(row.text, row.cursor, row.file_size)); }),
              row.expected);
}

// Without a sign the text is an absolute offset, and a sign moves from the cursor: "-16" at cursor
// 100 gives 84. Bare hex digits without 0x are rejected ("FF"). The range in a message reads "1
// byte, offset 0" for a one-byte file and leaves out the offsets for an empty file. A move shows
// its parts, as in "1000 (100 + 900)" for +900 from 100.
const std::vector<offset_row> offset_rows = {
    {"decimal", "999", 0, 1000, "999"},
    {"first_byte", "0", 500, 1000, "0"},
    {"leading_zeros", "0042", 0, 1000, "42"},
    {"hex", "0x3E7", 0, 1000, "999"},
    {"hex_capital_prefix_small_digits", "0Xff", 0, 1000, "255"},
    {"spaces_around", " \t12 ", 0, 1000, "12"},
    {"forward", "+16", 100, 1000, "116"},
    {"back", "-16", 100, 1000, "84"},
    {"forward_hex", "+0x10", 100, 1000, "116"},
    {"back_hex", "-0X10", 100, 1000, "84"},
    {"back_to_the_first_byte", "-100", 100, 1000, "0"},
    {"forward_to_the_last_byte", "+899", 100, 1000, "999"},
    {"no_move", "+0", 7, 1000, "7"},
    {"minus_zero", "-0", 7, 1000, "7"},
    {"past_4_gib", "0x100000000", 0, 5368709120, "4294967296"},
    {"largest", "9223372036854775806", 0, 9223372036854775807, "9223372036854775806"},
    {"size_is_outside", "1000", 0, 1000, "error: Offset 1000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"far_outside", "5000", 0, 1000, "error: Offset 5000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"hex_outside", "0x1388", 0, 1000, "error: Offset 5000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"one_byte_file", "1", 0, 1, "error: Offset 1 is outside the file (1 byte, offset 0)"},
    {"empty_file", "0", 0, 0, "error: Offset 0 is outside the file (0 bytes)"},
    {"forward_outside", "+900", 100, 1000,
     "error: Offset 1000 (100 + 900) is outside the file (1000 bytes, offsets 0 to 999)"},
    {"back_before_the_start", "-101", 100, 1000,
     "error: Offset -1 (100 - 101) is outside the file (1000 bytes, offsets 0 to 999)"},
    {"forward_overflows", "+9223372036854775807", 10, 1000,
     "error: Offset 10 + 9223372036854775807 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"empty", "", 0, 1000, "error: No offset given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\""},
    {"blank", " \t", 0, 1000, "error: No offset given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\""},
    {"letters", "abc", 0, 1000, "error: Not an offset: \"abc\""},
    {"digits_then_letter", "12a", 0, 1000, "error: Not an offset: \"12a\""},
    {"hex_digits_without_prefix", "FF", 0, 1000, "error: Not an offset: \"FF\""},
    {"lone_prefix", "0x", 0, 1000, "error: Not an offset: \"0x\""},
    {"bad_hex", "0xFG", 0, 1000, "error: Not an offset: \"0xFG\""},
    {"lone_sign", "+", 0, 1000, "error: Not an offset: \"+\""},
    {"sign_twice", "--5", 10, 1000, "error: Not an offset: \"--5\""},
    {"space_after_the_sign", "+ 5", 10, 1000, "error: Not an offset: \"+ 5\""},
    {"space_inside", "1 000", 0, 1000, "error: Not an offset: \"1 000\""},
    {"decimal_point", "1.5", 0, 1000, "error: Not an offset: \"1.5\""},
    // Around the limits of 64-bit offsets: every offset outside the file says so,
    // whether or not the number or the sum fits in 64 bits.
    {"largest_hex", "0x7FFFFFFFFFFFFFFE", 0, 9223372036854775807, "9223372036854775806"},
    {"int64_max", "9223372036854775807", 0, 9223372036854775807,
     "error: Offset 9223372036854775807 is outside the file (9223372036854775807 bytes, offsets 0 to "
     "9223372036854775806)"},
    {"int64_max_hex", "0x7fffffffffffffff", 0, 1000,
     "error: Offset 9223372036854775807 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_int64", "9223372036854775808", 0, 1000,
     "error: Offset 9223372036854775808 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_int64_hex", "0x8000000000000000", 0, 1000,
     "error: Offset 9223372036854775808 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"uint64_max", "18446744073709551615", 0, 1000,
     "error: Offset 18446744073709551615 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_64_bits", "18446744073709551616", 0, 1000,
     "error: Offset 18446744073709551616 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_64_bits_hex", "0x10000000000000000", 0, 1000,
     "error: Offset 0x10000000000000000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_64_bits_cut", std::string(60, '9'), 0, 1000,
     "error: Offset " + std::string(40, '9') + "... is outside the file (1000 bytes, offsets 0 to 999)"},
    {"forward_to_the_largest", "+9223372036854775806", 0, 9223372036854775807, "9223372036854775806"},
    {"forward_int64_max_hex", "+0x7FFFFFFFFFFFFFFF", 0, 1000,
     "error: Offset 9223372036854775807 (0 + 9223372036854775807) is outside the file (1000 bytes, offsets 0 to "
     "999)"},
    {"forward_past_int64", "+9223372036854775808", 0, 1000,
     "error: Offset 0 + 9223372036854775808 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"forward_past_64_bits", "+99999999999999999999", 0, 1000,
     "error: Offset 0 + 99999999999999999999 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"back_to_the_first_from_the_largest", "-9223372036854775806", 9223372036854775806, 9223372036854775807, "0"},
    {"back_int64_max", "-9223372036854775807", 9223372036854775806, 9223372036854775807,
     "error: Offset -1 (9223372036854775806 - 9223372036854775807) is outside the file (9223372036854775807 bytes, "
     "offsets 0 to 9223372036854775806)"},
    {"back_int64_min", "-9223372036854775808", 0, 1000,
     "error: Offset -9223372036854775808 (0 - 9223372036854775808) is outside the file (1000 bytes, offsets 0 to "
     "999)"},
    {"back_int64_min_hex", "-0x8000000000000000", 0, 1000,
     "error: Offset -9223372036854775808 (0 - 9223372036854775808) is outside the file (1000 bytes, offsets 0 to "
     "999)"},
    {"back_int64_min_from_the_last_byte", "-9223372036854775808", 999, 1000,
     "error: Offset -9223372036854774809 (999 - 9223372036854775808) is outside the file (1000 bytes, offsets 0 to "
     "999)"},
    {"back_past_int64_min", "-9223372036854775809", 0, 1000,
     "error: Offset 0 - 9223372036854775809 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"back_past_int64_min_from_a_later_cursor", "-0x8000000000000001", 5, 1000,
     "error: Offset -9223372036854775804 (5 - 9223372036854775809) is outside the file (1000 bytes, offsets 0 to "
     "999)"},
    {"back_uint64_max", "-18446744073709551615", 999, 1000,
     "error: Offset 999 - 18446744073709551615 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"back_past_64_bits", "-99999999999999999999", 0, 1000,
     "error: Offset 0 - 99999999999999999999 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"back_past_64_bits_hex", "-0x1FFFFFFFFFFFFFFFF", 0, 1000,
     "error: Offset 0 - 0x1FFFFFFFFFFFFFFFF is outside the file (1000 bytes, offsets 0 to 999)"},
    {"past_64_bits_empty_file", "99999999999999999999", 0, 0,
     "error: Offset 99999999999999999999 is outside the file (0 bytes)"},
};

// Each row runs under its own name, e.g.
// Table/OffsetInput.GivesTheOffsetOrSaysWhatIsWrong/past_4_gib.
INSTANTIATE_TEST_SUITE_P(Table, OffsetInput, testing::ValuesIn(offset_rows),
                         [](const testing::TestParamInfo<offset_row>& info) { return info.param.name; });

struct range_row {
    const char* name;
    std::string from;
    std::string to_or_length;
    // When false, to_or_length is the last byte, an offset like from. When true, it is a count of
    // bytes with no sign.
    bool is_length;
    std::int64_t cursor;
    std::int64_t file_size;
    // Both values are printed in decimal: bytes 10 to 19 give "10+10", and a length of 10 from 10
    // gives the same.
    std::string expected;  // "first+length", or the error
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const range_row& row, std::ostream* os)
{
    *os << row.name;
}

class RangeInput : public testing::TestWithParam<range_row> {};

TEST_P(RangeInput, GivesTheRangeOrSaysWhatIsWrong)
{
    const range_row& row = GetParam();
    EXPECT_EQ(result_of([&] {
                  const byte_range r =
                      parse_range(row.from, row.to_or_length, row.is_length, row.cursor, row.file_size);
                  // The range is printed as its first byte and length, whichever way it was typed.
                  return std::to_string(r.first) + "+" + std::to_string(r.length);
              }),
              row.expected);
}

// Named flags for the is_length column, so each row reads as to or length rather than false or
// true.
constexpr bool to = false;
constexpr bool length = true;

// In "to" mode the length is last - first + 1, so 10 to 10 is one byte. Both ends move from the
// same cursor: at 100, "-0x10" is 84 and "+15" is 115, giving 115 - 84 + 1 = 32. Each message
// names the field that failed as first byte, last byte or length. A length must run no further
// than the file's end (990 + 11 = 1001 > 1000) and must be at least 1. On an empty file the first
// byte fails before the length is checked.
const std::vector<range_row> range_rows = {
    {"to", "10", "19", to, 0, 1000, "10+10"},
    {"to_the_same_byte", "10", "10", to, 0, 1000, "10+1"},
    {"whole_file", "0", "999", to, 0, 1000, "0+1000"},
    {"hex_both", "0x10", "0x1F", to, 0, 1000, "16+16"},
    {"relative_both", "-0x10", "+15", to, 100, 1000, "84+32"},
    {"spaces_around", " 10\t", "\t 19 ", to, 0, 1000, "10+10"},
    {"length", "10", "10", length, 0, 1000, "10+10"},
    {"hex_length", "0x100", "0x100", length, 0, 1000, "256+256"},
    {"length_to_the_end", "990", "10", length, 0, 1000, "990+10"},
    {"one_byte", "+0", "1", length, 999, 1000, "999+1"},
    {"past_4_gib", "0x100000000", "0x80000000", length, 0, 549755813888, "4294967296+2147483648"},
    {"all_of_512_gib", "0", "549755813888", length, 0, 549755813888, "0+549755813888"},
    {"to_before_from", "20", "19", to, 0, 1000, "error: Last byte 19 is before the first byte 20"},
    {"from_outside", "1000", "1000", to, 0, 1000,
     "error: First byte 1000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"to_outside", "10", "1000", to, 0, 1000,
     "error: Last byte 1000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"to_relative_outside", "10", "+901", to, 100, 1000,
     "error: Last byte 1001 (100 + 901) is outside the file (1000 bytes, offsets 0 to 999)"},
    {"from_relative_before_the_start", "-101", "5", to, 100, 1000,
     "error: First byte -1 (100 - 101) is outside the file (1000 bytes, offsets 0 to 999)"},
    {"from_outside_with_a_length", "1000", "1", length, 0, 1000,
     "error: First byte 1000 is outside the file (1000 bytes, offsets 0 to 999)"},
    {"length_past_the_end", "990", "11", length, 0, 1000,
     "error: Length 11 from byte 990 runs past the end of the file (1000 bytes, offsets 0 to 999)"},
    {"largest_length", "1", "9223372036854775807", length, 0, 1000,
     "error: Length 9223372036854775807 from byte 1 runs past the end of the file (1000 bytes, offsets 0 to 999)"},
    {"length_0", "10", "0", length, 0, 1000, "error: Length 0 selects nothing: type a number of bytes from 1"},
    {"hex_length_0", "10", "0x0", length, 0, 1000, "error: Length 0 selects nothing: type a number of bytes from 1"},
    {"empty_file", "0", "1", length, 0, 0, "error: First byte 0 is outside the file (0 bytes)"},
    {"no_from", "", "10", to, 0, 1000,
     "error: No first byte given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\""},
    {"no_to", "10", " ", to, 0, 1000,
     "error: No last byte given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\""},
    {"no_length", "10", "", length, 0, 1000,
     "error: No length given: type a number of bytes, e.g. \"256\" or \"0x100\""},
    {"from_not_a_number", "ten", "19", to, 0, 1000, "error: Not an offset: \"ten\""},
    {"to_not_a_number", "10", "1 9", to, 0, 1000, "error: Not an offset: \"1 9\""},
    {"length_not_a_number", "10", "12a", length, 0, 1000, "error: Not a length: \"12a\""},
    {"length_with_a_sign", "10", "+5", length, 0, 1000, "error: Not a length: \"+5\""},
    {"negative_length", "10", "-5", length, 0, 1000, "error: Not a length: \"-5\""},
    // Past 64 bits is past the end of any file, as an offset that large is outside it.
    {"length_too_large", "10", "99999999999999999999", length, 0, 1000,
     "error: Length 99999999999999999999 from byte 10 runs past the end of the file (1000 bytes, offsets 0 to 999)"},
};

// The row name becomes the test name suffix, as in
// Table/RangeInput.GivesTheRangeOrSaysWhatIsWrong/whole_file.
INSTANTIATE_TEST_SUITE_P(Table, RangeInput, testing::ValuesIn(range_rows),
                         [](const testing::TestParamInfo<range_row>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
