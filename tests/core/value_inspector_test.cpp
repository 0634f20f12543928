/*
 * Tests the value inspector's four parts: value_text, which reads an integer or float of a given
 * kind from the start of a byte span in either byte order and gives nothing when the span is too
 * short; decode_utf8, which reports one UTF-8 sequence's code point, length and fault;
 * code_point_text; and read_cursor_bytes, which reads up to eight bytes at an offset of the open
 * file. Most tests are GoogleTest tables whose rows name their own test. The cursor tests share a
 * fixture that writes and opens a 1000-byte file, and some install call hooks to count or fail the
 * system calls under it.
 */
#include "core/value_inspector.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <cerrno>

#include <unistd.h>

#include "core/errors.h"
#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;

// One row per value kind: its name, which is also the test's name, and the number of bytes a value
// of that kind takes.
struct width_row {
    const char* name;
    value_kind kind;
    std::size_t width;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const width_row& row, std::ostream* os)
{
    *os << row.name;
}

class ValueWidth : public testing::TestWithParam<width_row> {};

// Any shorter run of bytes is past the end of the file, whatever the order.
TEST_P(ValueWidth, FewerBytesThanTheWidthAreNoValue)
{
    // The table's width is checked against value_width first, so a wrong width stops the test
    // before the shorter sizes are tried.
    const auto& row = GetParam();
    ASSERT_EQ(value_width(row.kind), row.width);
    // Eight bytes cover the widest kinds (i64, u64, f64), so first(size) never asks for more than
    // the span holds.
    const bytes ones(8, 0x01);
    // For i32, for example, sizes 0 to 3 must give no text in either order, and only size 4 gives
    // a value.
    for (std::size_t size = 0; size < row.width; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(value_text(row.kind, byte_order::little, std::span(ones).first(size)), std::nullopt);
        EXPECT_EQ(value_text(row.kind, byte_order::big, std::span(ones).first(size)), std::nullopt);
    }
    // Exactly the width is enough; only the little order is checked here, since the ValueText rows
    // cover both orders.
    EXPECT_NE(value_text(row.kind, byte_order::little, std::span(ones).first(row.width)), std::nullopt);
}

// Ten rows, one per kind; a kind left out here goes untested by ValueWidth.
const std::vector<width_row> width_rows = {
    {"i8", value_kind::i8, 1},   {"u8", value_kind::u8, 1},   {"i16", value_kind::i16, 2}, {"u16", value_kind::u16, 2},
    {"i32", value_kind::i32, 4}, {"u32", value_kind::u32, 4}, {"i64", value_kind::i64, 8}, {"u64", value_kind::u64, 8},
    {"f32", value_kind::f32, 4}, {"f64", value_kind::f64, 8},
};

// The fourth argument names each test by its row, so row names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ValueWidth, testing::ValuesIn(width_rows),
                         [](const testing::TestParamInfo<width_row>& info) { return std::string(info.param.name); });

TEST(ValueKinds, TheListHoldsEveryKindOnce)
{
    // The order matters as well as the members: EXPECT_EQ compares element by element, so a
    // reordered, missing or doubled kind fails.
    const std::array<value_kind, 10> expected = {
        value_kind::i8,  value_kind::u8,  value_kind::i16, value_kind::u16, value_kind::i32,
        value_kind::u32, value_kind::i64, value_kind::u64, value_kind::f32, value_kind::f64,
    };
    EXPECT_EQ(all_value_kinds, expected);
}

// The bytes as they stand in the file, and the value's text read little and big endian.
struct value_row {
    const char* name;
    value_kind kind;
    // Passed whole to value_text; rows with more bytes than the width show that only the first
    // width bytes are read.
    bytes file;
    // Nullopt when the file holds fewer bytes than the kind's width, as in the short rows at the
    // end of each group.
    std::optional<std::string> little;
    std::optional<std::string> big;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const value_row& row, std::ostream* os)
{
    *os << row.name;
}

class ValueText : public testing::TestWithParam<value_row> {};

TEST_P(ValueText, ReadsBothByteOrders)
{
    const auto& row = GetParam();
    // Each row is read in both orders from the same bytes, so a row with equal texts, such as all
    // ones, checks that the order is ignored where it cannot matter.
    EXPECT_EQ(value_text(row.kind, byte_order::little, row.file), row.little);
    EXPECT_EQ(value_text(row.kind, byte_order::big, row.file), row.big);
}

// Each little text is the bytes read from last to first: for i16_one_two, {0x01, 0x02} is 0x0201 =
// 513 little and 0x0102 = 258 big; for i32_one_to_four, 0x04030201 = 67305985 and 0x01020304 =
// 16909060.
const std::vector<value_row> integer_rows = {
    // 8 bits: one byte has no order.
    {"i8_high_bit", value_kind::i8, {0x80}, "-128", "-128"},
    {"u8_high_bit", value_kind::u8, {0x80}, "128", "128"},
    {"i8_all_ones", value_kind::i8, {0xFF}, "-1", "-1"},
    {"u8_all_ones", value_kind::u8, {0xFF}, "255", "255"},
    {"i8_largest", value_kind::i8, {0x7F}, "127", "127"},
    {"u8_zero", value_kind::u8, {0x00}, "0", "0"},
    {"i8_first_of_eight", value_kind::i8, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, "-128", "-128"},
    {"i8_no_bytes", value_kind::i8, {}, std::nullopt, std::nullopt},

    // 16 bits.
    {"i16_high_bit_first", value_kind::i16, {0x80, 0x00}, "128", "-32768"},
    {"u16_high_bit_first", value_kind::u16, {0x80, 0x00}, "128", "32768"},
    {"i16_high_bit_last", value_kind::i16, {0x00, 0x80}, "-32768", "128"},
    {"i16_all_ones", value_kind::i16, {0xFF, 0xFF}, "-1", "-1"},
    {"u16_all_ones", value_kind::u16, {0xFF, 0xFF}, "65535", "65535"},
    {"i16_one_two", value_kind::i16, {0x01, 0x02}, "513", "258"},
    {"i16_largest_little", value_kind::i16, {0xFF, 0x7F}, "32767", "-129"},
    {"u16_largest_signed_little", value_kind::u16, {0xFF, 0x7F}, "32767", "65407"},
    {"u16_first_of_eight", value_kind::u16, {0x01, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "513", "258"},
    {"i16_one_byte", value_kind::i16, {0x80}, std::nullopt, std::nullopt},

    // 32 bits.
    {"i32_high_bit_first", value_kind::i32, {0x80, 0x00, 0x00, 0x00}, "128", "-2147483648"},
    {"u32_high_bit_first", value_kind::u32, {0x80, 0x00, 0x00, 0x00}, "128", "2147483648"},
    {"i32_all_ones", value_kind::i32, {0xFF, 0xFF, 0xFF, 0xFF}, "-1", "-1"},
    {"u32_all_ones", value_kind::u32, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295", "4294967295"},
    {"i32_one_to_four", value_kind::i32, {0x01, 0x02, 0x03, 0x04}, "67305985", "16909060"},
    {"i32_minus_two_little", value_kind::i32, {0xFE, 0xFF, 0xFF, 0xFF}, "-2", "-16777217"},
    {"u32_minus_two_little", value_kind::u32, {0xFE, 0xFF, 0xFF, 0xFF}, "4294967294", "4278190079"},
    {"i32_largest_big", value_kind::i32, {0x7F, 0xFF, 0xFF, 0xFF}, "-129", "2147483647"},
    {"u32_one_to_four", value_kind::u32, {0x01, 0x02, 0x03, 0x04}, "67305985", "16909060"},
    {"u32_largest_signed_big", value_kind::u32, {0x7F, 0xFF, 0xFF, 0xFF}, "4294967167", "2147483647"},
    {"i32_three_bytes", value_kind::i32, {0x01, 0x02, 0x03}, std::nullopt, std::nullopt},

    // 64 bits.
    {"i64_high_bit_first",
     value_kind::i64,
     {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     "128",
     "-9223372036854775808"},
    {"u64_high_bit_first",
     value_kind::u64,
     {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     "128",
     "9223372036854775808"},
    {"i64_smallest_little",
     value_kind::i64,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
     "-9223372036854775808",
     "128"},
    {"i64_largest_little",
     value_kind::i64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
     "9223372036854775807",
     "-129"},
    {"i64_all_ones", value_kind::i64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1", "-1"},
    {"u64_all_ones",
     value_kind::u64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     "18446744073709551615",
     "18446744073709551615"},
    {"u64_one_to_eight",
     value_kind::u64,
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
     "578437695752307201",
     "72623859790382856"},
    {"i64_one_to_eight",
     value_kind::i64,
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
     "578437695752307201",
     "72623859790382856"},
    {"i64_all_ones_but_the_last_bit",
     value_kind::i64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
     "-72057594037927937",
     "-2"},
    {"u64_all_ones_but_the_last_bit",
     value_kind::u64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
     "18374686479671623679",
     "18446744073709551614"},
    {"u64_largest_signed_big",
     value_kind::u64,
     {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     "18446744073709551487",
     "9223372036854775807"},
    {"i64_seven_bytes", value_kind::i64, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, std::nullopt, std::nullopt},
    {"u64_seven_bytes", value_kind::u64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt, std::nullopt},
};

// Rows named "Integers/..." and "Floats/..." share the ValueText test, so a row's name need only
// be unique within its own table.
INSTANTIATE_TEST_SUITE_P(Integers, ValueText, testing::ValuesIn(integer_rows),
                         [](const testing::TestParamInfo<value_row>& info) { return std::string(info.param.name); });

// The other order's text is the same bytes read the other way round; written out so a
// swapped order shows.
const std::vector<value_row> float_rows = {
    // binary32: sign 1 bit, exponent 8, fraction 23.
    {"f32_one", value_kind::f32, {0x00, 0x00, 0x80, 0x3F}, "1", "4.6006e-41"},
    {"f32_minus_one", value_kind::f32, {0x00, 0x00, 0x80, 0xBF}, "-1", "4.6185e-41"},
    {"f32_tenth", value_kind::f32, {0xCD, 0xCC, 0xCC, 0x3D}, "0.1", "-429492128"},
    {"f32_hundred", value_kind::f32, {0x00, 0x00, 0xC8, 0x42}, "100", "7.1839e-41"},
    {"f32_two_to_24", value_kind::f32, {0x00, 0x00, 0x80, 0x4B}, "16777216", "4.6023e-41"},
    {"f32_zero", value_kind::f32, {0x00, 0x00, 0x00, 0x00}, "0", "0"},
    {"f32_negative_zero", value_kind::f32, {0x00, 0x00, 0x00, 0x80}, "-0", "1.8e-43"},
    {"f32_infinity", value_kind::f32, {0x00, 0x00, 0x80, 0x7F}, "Inf", "4.6096e-41"},
    {"f32_negative_infinity", value_kind::f32, {0x00, 0x00, 0x80, 0xFF}, "-Inf", "4.6275e-41"},
    {"f32_quiet_nan", value_kind::f32, {0x00, 0x00, 0xC0, 0x7F}, "NaN", "6.9055e-41"},
    {"f32_negative_quiet_nan", value_kind::f32, {0x00, 0x00, 0xC0, 0xFF}, "-NaN", "6.9234e-41"},
    {"f32_quiet_nan_with_payload", value_kind::f32, {0x01, 0x00, 0xC0, 0x7F}, "NaN", "2.3647996e-38"},
    {"f32_signalling_nan", value_kind::f32, {0x01, 0x00, 0x80, 0x7F}, "sNaN", "2.3602078e-38"},
    {"f32_negative_signalling_nan", value_kind::f32, {0x01, 0x00, 0x80, 0xFF}, "-sNaN", "2.3602437e-38"},
    {"f32_smallest_denormal", value_kind::f32, {0x01, 0x00, 0x00, 0x00}, "1e-45", "2.3509887e-38"},
    {"f32_largest_denormal", value_kind::f32, {0xFF, 0xFF, 0x7F, 0x00}, "1.1754942e-38", "-NaN"},
    {"f32_smallest_normal", value_kind::f32, {0x00, 0x00, 0x80, 0x00}, "1.1754944e-38", "4.5918e-41"},
    {"f32_largest", value_kind::f32, {0xFF, 0xFF, 0x7F, 0x7F}, "3.4028235e+38", "-NaN"},
    {"f32_one_to_four", value_kind::f32, {0x01, 0x02, 0x03, 0x04}, "1.5399896e-36", "2.3879393e-38"},
    {"f32_all_ones", value_kind::f32, {0xFF, 0xFF, 0xFF, 0xFF}, "-NaN", "-NaN"},
    {"f32_largest_signed_big", value_kind::f32, {0x7F, 0xFF, 0xFF, 0xFF}, "-NaN", "NaN"},
    {"f32_first_of_eight", value_kind::f32, {0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF}, "1", "4.6006e-41"},
    {"f32_three_bytes", value_kind::f32, {0x00, 0x80, 0x3F}, std::nullopt, std::nullopt},

    // binary64: sign 1 bit, exponent 11, fraction 52.
    {"f64_one", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}, "1", "3.03865e-319"},
    {"f64_minus_one", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xBF}, "-1", "3.045e-319"},
    {"f64_tenth", value_kind::f64, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, "0.1", "-1.5423487136675799e-180"},
    {"f64_million", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x80, 0x84, 0x2E, 0x41}, "1e+06", "1.065277785e-314"},
    {"f64_two_to_52",
     value_kind::f64,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x43},
     "4503599627370496",
     "6.104e-320"},
    {"f64_zero", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "0", "0"},
    {"f64_negative_zero", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, "-0", "6.3e-322"},
    {"f64_infinity", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F}, "Inf", "3.0418e-319"},
    {"f64_negative_infinity",
     value_kind::f64,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xFF},
     "-Inf",
     "3.04814e-319"},
    {"f64_quiet_nan", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F}, "NaN", "3.143e-319"},
    {"f64_negative_quiet_nan",
     value_kind::f64,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xFF},
     "-NaN",
     "3.1493e-319"},
    {"f64_signalling_nan",
     value_kind::f64,
     {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F},
     "sNaN",
     "7.291122019656072e-304"},
    {"f64_negative_signalling_nan",
     value_kind::f64,
     {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xFF},
     "-sNaN",
     "7.291122019656279e-304"},
    {"f64_signalling_nan_full_payload",
     value_kind::f64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0x7F},
     "sNaN",
     "-NaN"},
    {"f64_smallest_denormal",
     value_kind::f64,
     {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
     "5e-324",
     "7.291122019556398e-304"},
    {"f64_largest_denormal",
     value_kind::f64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00},
     "2.225073858507201e-308",
     "-NaN"},
    {"f64_smallest_normal",
     value_kind::f64,
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00},
     "2.2250738585072014e-308",
     "2.0237e-320"},
    {"f64_largest",
     value_kind::f64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F},
     "1.7976931348623157e+308",
     "-NaN"},
    {"f64_one_to_eight",
     value_kind::f64,
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
     "5.447603722011605e-270",
     "8.20788039913184e-304"},
    {"f64_all_ones_but_the_last_bit",
     value_kind::f64,
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
     "-5.486124068793688e+303",
     "-NaN"},
    {"f64_largest_signed_big",
     value_kind::f64,
     {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     "-NaN",
     "NaN"},
    {"f64_seven_bytes", value_kind::f64, {0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}, std::nullopt, std::nullopt},
};

// Float texts show Inf, NaN and sNaN by name with a minus from the sign bit, and otherwise the
// digits written in each row; f32_one is 0x3F800000 = 1 read little, but read big it is
// 0x0000803F, a denormal, hence its tiny text.
INSTANTIATE_TEST_SUITE_P(Floats, ValueText, testing::ValuesIn(float_rows),
                         [](const testing::TestParamInfo<value_row>& info) { return std::string(info.param.name); });

TEST(ValueText, AKindOutsideTheListIsRefused)
{
    // Eight bytes are enough for any kind, so the throw can only come from the kind and not from a
    // short span.
    const bytes eight(8, 0x00);
    // The cast to void keeps an unused result from warning; 99 is outside the ten kinds.
    EXPECT_THROW((void)value_text(static_cast<value_kind>(99), byte_order::little, eight), std::invalid_argument);
}

// A row's expected fault, code point and length; every faulted row expects a code point of 0 and a
// length of 0.
struct utf8_row {
    const char* name;
    bytes file;
    utf8_fault fault;
    char32_t code_point;
    std::int32_t length;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const utf8_row& row, std::ostream* os)
{
    *os << row.name;
}

class DecodeUtf8 : public testing::TestWithParam<utf8_row> {};

TEST_P(DecodeUtf8, FollowsRfc3629)
{
    const auto& row = GetParam();
    // Only the sequence starting at the first byte is decoded; the bytes after it are left alone.
    const utf8_char c = decode_utf8(row.file);
    EXPECT_EQ(c.fault, row.fault);
    // Both sides are cast to uint32_t so the comparison and any failure message deal in plain
    // numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(c.code_point), static_cast<std::uint32_t>(row.code_point));
    EXPECT_EQ(c.length, row.length);
}

// Worked: E2 82 AC gives (0x2 << 12) | (0x02 << 6) | 0x2C = 0x20AC in three bytes. The rows fix
// the checking order: C0 and C1 are overlong even alone, F5 to FF are bad leads, after E0, ED, F0
// or F4 the second byte's range picks overlong, surrogate, overlong or above_max, a present but
// wrong continuation byte beats running out ({F0, 41}), and past_end is left for a sequence that
// is cut short but correct so far.
const std::vector<utf8_row> utf8_rows = {
    {"ascii_nul", {0x00}, utf8_fault::none, 0x00, 1},
    {"ascii_letter", {0x41, 0xC3}, utf8_fault::none, 0x41, 1},
    {"ascii_last", {0x7F}, utf8_fault::none, 0x7F, 1},
    {"two_bytes_e_acute", {0xC3, 0xA9}, utf8_fault::none, 0xE9, 2},
    {"two_bytes_then_more", {0xC3, 0xA9, 0x41, 0x42}, utf8_fault::none, 0xE9, 2},
    {"two_bytes_smallest", {0xC2, 0x80}, utf8_fault::none, 0x80, 2},
    {"two_bytes_largest", {0xDF, 0xBF}, utf8_fault::none, 0x7FF, 2},
    {"three_bytes_euro", {0xE2, 0x82, 0xAC}, utf8_fault::none, 0x20AC, 3},
    {"three_bytes_smallest", {0xE0, 0xA0, 0x80}, utf8_fault::none, 0x800, 3},
    {"three_bytes_before_surrogates", {0xED, 0x9F, 0xBF}, utf8_fault::none, 0xD7FF, 3},
    {"three_bytes_after_surrogates", {0xEE, 0x80, 0x80}, utf8_fault::none, 0xE000, 3},
    {"three_bytes_largest", {0xEF, 0xBF, 0xBF}, utf8_fault::none, 0xFFFF, 3},
    {"four_bytes_grinning_face", {0xF0, 0x9F, 0x98, 0x80}, utf8_fault::none, 0x1F600, 4},
    {"four_bytes_smallest", {0xF0, 0x90, 0x80, 0x80}, utf8_fault::none, 0x10000, 4},
    {"four_bytes_largest", {0xF4, 0x8F, 0xBF, 0xBF}, utf8_fault::none, 0x10FFFF, 4},

    {"continuation_first", {0x80, 0x80}, utf8_fault::continuation_byte, 0, 0},
    {"continuation_last", {0xBF}, utf8_fault::continuation_byte, 0, 0},
    {"overlong_c0", {0xC0, 0x80}, utf8_fault::overlong, 0, 0},
    {"overlong_c1", {0xC1, 0xBF}, utf8_fault::overlong, 0, 0},
    {"overlong_c0_alone", {0xC0}, utf8_fault::overlong, 0, 0},
    {"overlong_three_bytes_nul", {0xE0, 0x80, 0x80}, utf8_fault::overlong, 0, 0},
    {"overlong_three_bytes_7ff", {0xE0, 0x9F, 0xBF}, utf8_fault::overlong, 0, 0},
    {"overlong_four_bytes_nul", {0xF0, 0x80, 0x80, 0x80}, utf8_fault::overlong, 0, 0},
    {"overlong_four_bytes_ffff", {0xF0, 0x8F, 0xBF, 0xBF}, utf8_fault::overlong, 0, 0},
    {"surrogate_first", {0xED, 0xA0, 0x80}, utf8_fault::surrogate, 0, 0},
    {"surrogate_last", {0xED, 0xBF, 0xBF}, utf8_fault::surrogate, 0, 0},
    {"above_max_f4", {0xF4, 0x90, 0x80, 0x80}, utf8_fault::above_max, 0, 0},
    {"above_max_f4_largest", {0xF4, 0xBF, 0xBF, 0xBF}, utf8_fault::above_max, 0, 0},
    {"lead_f5", {0xF5, 0x80, 0x80, 0x80}, utf8_fault::invalid_lead, 0, 0},
    {"lead_f7", {0xF7, 0xBF, 0xBF, 0xBF}, utf8_fault::invalid_lead, 0, 0},
    {"lead_f8", {0xF8, 0x88, 0x80, 0x80, 0x80}, utf8_fault::invalid_lead, 0, 0},
    {"lead_fc", {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, utf8_fault::invalid_lead, 0, 0},
    {"lead_fe", {0xFE}, utf8_fault::invalid_lead, 0, 0},
    {"lead_ff", {0xFF, 0xFF}, utf8_fault::invalid_lead, 0, 0},
    {"bad_second_of_two", {0xC3, 0x41}, utf8_fault::bad_continuation, 0, 0},
    {"bad_second_is_a_lead", {0xC3, 0xC3, 0xA9}, utf8_fault::bad_continuation, 0, 0},
    {"bad_third_of_three", {0xE2, 0x82, 0x41}, utf8_fault::bad_continuation, 0, 0},
    {"bad_fourth_of_four", {0xF0, 0x9F, 0x98, 0x41}, utf8_fault::bad_continuation, 0, 0},
    {"bad_second_before_the_end", {0xF0, 0x41}, utf8_fault::bad_continuation, 0, 0},
    {"no_bytes", {}, utf8_fault::past_end, 0, 0},
    {"end_after_two_byte_lead", {0xC3}, utf8_fault::past_end, 0, 0},
    {"end_after_two_of_three", {0xE2, 0x82}, utf8_fault::past_end, 0, 0},
    {"end_after_three_of_four", {0xF0, 0x9F, 0x98}, utf8_fault::past_end, 0, 0},
    {"end_after_four_byte_lead", {0xF4}, utf8_fault::past_end, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Sequences, DecodeUtf8, testing::ValuesIn(utf8_rows),
                         [](const testing::TestParamInfo<utf8_row>& info) { return std::string(info.param.name); });

// A code point and the text code_point_text must give for it.
struct code_point_row {
    char32_t code_point;
    const char* text;
};

// Printed by its fields: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const code_point_row& row, std::ostream* os)
{
    *os << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(row.code_point) << std::dec;
}

class CodePointText : public testing::TestWithParam<code_point_row> {};

TEST_P(CodePointText, AtLeastFourCapitalDigits)
{
    // At least four capital hex digits, padded with zeros below 0x1000 and longer where needed, so
    // 0x10000 gives U+10000.
    EXPECT_EQ(code_point_text(GetParam().code_point), GetParam().text);
}

const std::vector<code_point_row> code_point_rows = {
    {0x0, "U+0000"},    {0x41, "U+0041"},     {0xE9, "U+00E9"},     {0x7FF, "U+07FF"},      {0x20AC, "U+20AC"},
    {0xFFFF, "U+FFFF"}, {0x10000, "U+10000"}, {0x1F600, "U+1F600"}, {0x10FFFF, "U+10FFFF"},
};

// Named by the text with "U+" dropped, so names are hex digits such as 20AC; code_point_text runs
// while the tests are listed, before any test does.
INSTANTIATE_TEST_SUITE_P(CodePoints, CodePointText, testing::ValuesIn(code_point_rows),
                         [](const testing::TestParamInfo<code_point_row>& info) {
                             return code_point_text(info.param.code_point).substr(2);
                         });

// The inspector's bytes come from the open file: a fixture file of 1000 bytes
// (four pages, the last of 232) whose byte k is fixture_byte(k).
class ReadCursorBytes : public testing::Test {
protected:
    // Each test starts from this fixture's file: forget_file runs before the file is written and
    // opened, and again in TearDown after the test.
    void SetUp() override
    {
        forget_file();
        // 1000 bytes make four pages of 256, the last holding 1000 - 3 * 256 = 232.
        test::write_fixture_file(path_, 1000);
        open_file(path_);
    }
    void TearDown() override { forget_file(); }

    // The bytes from offset from for count bytes; a count of 0 gives an empty vector, which the
    // rows past the file's ends expect.
    static bytes fixture_bytes(std::int64_t from, std::int64_t count)
    {
        bytes expected;
        for (std::int64_t k = from; k < from + count; ++k)
            expected.push_back(test::fixture_byte(k));
        return expected;
    }

    // Declared before path_ so it is built first, as path_'s initializer calls it.
    test::temp_dir dir_;
    std::string path_ = dir_.path("thousand");
};

struct cursor_row {
    const char* name;
    std::int64_t offset;
    // The bytes from offset from for count bytes; a count of 0 gives an empty vector, which the
    // rows past the file's ends expect.
    std::int64_t count;  // bytes expected from the offset on
};

class ReadCursorBytesAt : public ReadCursorBytes, public testing::WithParamInterface<cursor_row> {};

TEST_P(ReadCursorBytesAt, ReadsUpToEightBytesWhereverThePagesEnd)
{
    const cursor_row& row = GetParam();
    const inspected_bytes got = read_cursor_bytes(row.offset);
    // Reading past the end of the file or before its start is no failure: those rows expect no
    // bytes and read_failed false.
    EXPECT_FALSE(got.read_failed);
    EXPECT_EQ(bytes(got.bytes.view().begin(), got.bytes.view().end()), fixture_bytes(row.offset, row.count));
    // The data buffer may hold more than was read; every byte past the view must be zero.
    for (std::size_t i = got.bytes.view().size(); i < got.bytes.data.size(); ++i)
        EXPECT_EQ(got.bytes.data[i], 0) << "byte " << i << " past the ones read";
}

// Page one covers offsets 0 to 255, so 248 reads its last eight and 252 takes four from page one
// and four from page two; the last page starts at 768, so 765 takes three from page three and five
// from the last page.
const std::vector<cursor_row> cursor_rows = {
    {"first_byte", 0, 8},
    {"last_eight_of_page_one", 248, 8},
    {"crosses_into_page_two", 252, 8},
    {"crosses_into_the_last_page", 765, 8},
    {"last_eight_of_the_file", 992, 8},
    {"file_ends_after_five", 995, 5},
    {"last_byte", 999, 1},
    {"past_the_end", 1000, 0},
    {"far_past_the_end", 1 << 20, 0},
    {"before_the_file", -1, 0},
};

INSTANTIATE_TEST_SUITE_P(Offsets, ReadCursorBytesAt, testing::ValuesIn(cursor_rows),
                         [](const testing::TestParamInfo<cursor_row>& info) { return std::string(info.param.name); });

// However the bytes lie across pages, a cursor move costs one read and no open:
// the last page's own load reads byte by byte through a new descriptor.
TEST_F(ReadCursorBytes, CostsOneReadAndNoOpenAcrossIntoTheLastPage)
{
    // Counted through the hooks below, which pass each call on to the real system call.
    int reads = 0;
    int opens = 0;
    test::call_hooks hooks;
    hooks.pread = [&reads](int fd, void* buffer, std::size_t size, off_t offset) {
        ++reads;
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    hooks.open = [&opens](const char* path, int flags) {
        ++opens;
        return system_calls::real().open(path, flags);
    };
    // The hooks hold only while counting lives; they go in after SetUp, so the fixture's own open
    // is not counted.
    const test::scoped_hooks counting(std::move(hooks));
    // 761 to 767 are every start whose eight bytes begin in page three and end in the last page:
    // 760 + 8 = 768 would still fit in page three.
    for (std::int64_t offset = 761; offset < 768; ++offset) {
        const inspected_bytes got = read_cursor_bytes(offset);
        EXPECT_EQ(got.bytes.length, 8) << offset;
    }
    // One read for each of the seven offsets, even though every one of them covers two pages.
    EXPECT_EQ(reads, 7);
    EXPECT_EQ(opens, 0);
}

TEST_F(ReadCursorBytes, AFileThatShrankGivesWhatIsLeftAndSaysTheReadFailed)
{
    // The file is cut from 1000 to 996 bytes after it was opened, so the size taken at open no
    // longer holds.
    ASSERT_EQ(::truncate(path_.c_str(), 996), 0);
    // The 8 bytes from 992 are still expected, but only 996 - 992 = 4 are left.
    const inspected_bytes cut = read_cursor_bytes(992);
    EXPECT_TRUE(cut.read_failed);
    // The four bytes that were there are still given, beside the failure flag.
    EXPECT_EQ(bytes(cut.bytes.view().begin(), cut.bytes.view().end()), fixture_bytes(992, 4));
    // Bytes the shorter file still has read as before.
    EXPECT_FALSE(read_cursor_bytes(980).read_failed);
}

TEST_F(ReadCursorBytes, AFailedReadSaysSoWithoutThrowing)
{
    test::call_hooks hooks;
    // Every pread fails with EIO while failing lives.
    hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    const test::scoped_hooks failing(std::move(hooks));
    // The call must return normally; a throw would fail the test outright.
    const inspected_bytes got = read_cursor_bytes(100);
    EXPECT_TRUE(got.read_failed);
    // A failed read gives no bytes at all.
    EXPECT_EQ(got.bytes.length, 0);
}

// The window's path: the bytes at the cursor, then each value from them.
TEST_F(ReadCursorBytes, ValuesPastTheFileEndHaveNoText)
{
    // 1000 - 996 = 4 bytes remain, too few for the eight-byte kinds.
    const inspected_bytes got = read_cursor_bytes(996);  // the last four bytes
    const bytes four = fixture_bytes(996, 4);
    ASSERT_EQ(bytes(got.bytes.view().begin(), got.bytes.view().end()), four);
    // Four bytes fill a u32 exactly.
    EXPECT_NE(value_text(value_kind::u32, byte_order::big, got.bytes.view()), std::nullopt);
    // Eight-byte kinds give no text in either order: 4 < 8.
    EXPECT_EQ(value_text(value_kind::i64, byte_order::little, got.bytes.view()), std::nullopt);
    EXPECT_EQ(value_text(value_kind::f64, byte_order::big, got.bytes.view()), std::nullopt);
}

}  // namespace
}  // namespace vantrel
