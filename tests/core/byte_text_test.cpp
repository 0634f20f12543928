#include "core/byte_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Described independently of the routines: bit i of the value is the character
// at 7 - i, and the hex digits index this alphabet.
constexpr const char* hex_alphabet = "0123456789ABCDEF";

TEST(ByteText, EveryByteMatchesItsDescription)
{
    for (int v = 0; v <= 255; ++v) {
        SCOPED_TRACE(v);
        const std::string binary = to_binary(v);
        ASSERT_EQ(binary.size(), 8u);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(binary[static_cast<std::size_t>(7 - i)], ((v >> i) & 1) ? '1' : '0');
        EXPECT_EQ(to_hex(v), (std::string{hex_alphabet[v >> 4], hex_alphabet[v & 15]}));
    }
}

struct byte_text_row {
    int value;
    const char* binary;
    const char* hex;
};

// A row printed by its texts: GoogleTest's own printer shows a struct's bytes,
// its padding among them, which memcheck reports as read before written.
void PrintTo(const byte_text_row& row, std::ostream* os)
{
    *os << row.value << " " << row.binary << " " << row.hex;
}

class ByteTextLiteral : public testing::TestWithParam<byte_text_row> {};

TEST_P(ByteTextLiteral, GivesTheWrittenTexts)
{
    const auto& row = GetParam();
    EXPECT_EQ(to_binary(row.value), row.binary);
    EXPECT_EQ(to_hex(row.value), row.hex);
}

const std::vector<byte_text_row> literal_rows = {
    {0x00, "00000000", "00"}, {0x01, "00000001", "01"}, {0x0A, "00001010", "0A"}, {0x0F, "00001111", "0F"},
    {0x10, "00010000", "10"}, {0x41, "01000001", "41"}, {0x7F, "01111111", "7F"}, {0x80, "10000000", "80"},
    {0xFE, "11111110", "FE"}, {0xFF, "11111111", "FF"},
};

INSTANTIATE_TEST_SUITE_P(Bytes, ByteTextLiteral, testing::ValuesIn(literal_rows),
                         [](const testing::TestParamInfo<byte_text_row>& info) {
                             return std::string("x") + to_hex(info.param.value);
                         });

TEST(HexDigit, CapitalLettersFromTen)
{
    EXPECT_EQ(hex_digit(0), '0');
    EXPECT_EQ(hex_digit(9), '9');
    EXPECT_EQ(hex_digit(10), 'A');
    EXPECT_EQ(hex_digit(15), 'F');
}

struct power_row {
    const char* name;
    int base;
    int exponent;
    int expected;
};

// A row printed by its name: GoogleTest's own printer shows a struct's bytes, its
// padding among them, which memcheck reports as read before written.
void PrintTo(const power_row& row, std::ostream* os)
{
    *os << row.name;
}

class Power : public testing::TestWithParam<power_row> {};

TEST_P(Power, MultipliesInThirtyTwoBits)
{
    EXPECT_EQ(power(GetParam().base, GetParam().exponent), GetParam().expected);
}

const std::vector<power_row> power_rows = {
    {"two_to_zero", 2, 0, 1},
    {"two_to_seven", 2, 7, 128},
    {"negative_exponent", 3, -1, 1},
    {"negative_base", -2, 3, -8},
    // 2^31 wraps to the smallest 32-bit value, as the machine's arithmetic does.
    {"two_to_thirty_one", 2, 31, -2147483647 - 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, Power, testing::ValuesIn(power_rows),
                         [](const testing::TestParamInfo<power_row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
