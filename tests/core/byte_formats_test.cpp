/*
 * Tests each copy form that turns bytes into text: spaced and joined hex, a C array, Python's
 * bytes repr, base64, text through a code page, and UTF-8 text. The `forms` table fixes each
 * form's exact output for the eight marked bytes, for no bytes and for all 256 values, and
 * `detail_rows` and `utf8_rows` cover cases those cannot show. The writer overloads, which ask a
 * text_space callback for room and then write into it, are checked against small naive versions
 * here over every length up to 300 mixed bytes. The same checks require them to stay inside the
 * room they were given and to throw when given less room than they asked for.
 */
#include "core/byte_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;

// The eight bytes every form is checked at: the ends of the ranges a mistaken
// digit table, bit order, letter case or sign shows at.
constexpr std::array<std::uint8_t, 8> marked = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xFE, 0xFF};

// Every byte value once, in ascending order, so the of_all_256 strings can list 00 to FF in
// sequence.
bytes all_256()
{
    bytes out;
    for (int b = 0; b < 256; ++b)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Bytes 0x00 to 0x7F as text: what every form that keeps ASCII gives for them.
std::string ascii_128()
{
    std::string out;
    for (int b = 0; b < 128; ++b)
        out += static_cast<char>(b);
    return out;
}

// Concatenates `times` copies of `text`. In the code-page row it builds the runs of U+FFFD: 8 for
// bytes 0x82 to 0x89, and 115 for 0x8B to 0xFD (0xFD - 0x8B + 1 = 115).
std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// U+FFFD in UTF-8, the replacement character both text forms give for what they cannot decode.
const std::string fffd = "\xEF\xBF\xBD";

// A code page for the tests: ASCII below 0x80; above it a few characters of each
// UTF-8 length, two values that are no characters, and U+FFFD elsewhere.
std::array<char32_t, 256> test_page()
{
    // Value-initialised, then every entry is set by the loop, so no byte is left mapped to zero by
    // accident.
    std::array<char32_t, 256> page{};
    for (std::size_t b = 0; b < page.size(); ++b)
        page[b] = b < 0x80 ? static_cast<char32_t>(b) : 0xFFFD;
    // 0x83 and 0x84 below get values that are not Unicode scalar values; the expected strings show
    // both as U+FFFD, inside the run of 8 that follows the emoji.
    page[0x80] = 0x20AC;   // €
    page[0x81] = 0x1F600;  // an emoji: four bytes of UTF-8
    page[0x83] = 0xD800;   // a surrogate
    page[0x84] = 0x110000;
    page[0x8A] = 0x0160;  // Š
    page[0xFE] = 0x0163;  // ţ
    page[0xFF] = 0x02D9;  // ˙
    return page;
}

// Binds the fixed test page so that the code page form fits the one-argument signature that
// form::format and text_row::format take; the page is built on the first call only.
std::string test_page_text(std::span<const std::uint8_t> in)
{
    static const std::array<char32_t, 256> page = test_page();
    return code_page_text(in, page);
}

// The C-array form of one byte, given as already-written "0x.." text: the size in brackets, then
// one indented item with no trailing comma.
std::string one_byte_array(const std::string& byte)
{
    return "unsigned char data[1] = {\n  " + byte + "\n};\n";
}

// ---- Every form at the marked bytes, on no bytes and on all 256 --------------------

struct form {
    // Used as the instantiated test's name, so it must consist only of letters, digits and
    // underscores and be unique in the table.
    const char* name;
    std::string (*format)(std::span<const std::uint8_t>);
    std::array<std::string, 8> at_marked;  // the form of each byte of `marked` alone
    // Expected output for an empty input: empty text for most forms, but a full declaration for
    // c_array and b'' for python_bytes.
    std::string of_nothing;
    std::string of_all_256;
};

// The row's name in a failure's message, in place of its bytes.
void PrintTo(const form& row, std::ostream* os)
{
    *os << row.name;
}

// Hex is upper case while c_array is lower case and puts 12 items on a line. Base64 of one byte
// gives two characters and "==": for example 0x80 is 10000000, split into 100000 and 000000, which
// gives "gA==".
const std::vector<form> forms = {
    {"hex_with_spaces",
     hex_with_spaces,
     {"00", "01", "0F", "10", "7F", "80", "FE", "FF"},
     "",
     "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F "
     "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F "
     "20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F "
     "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F "
     "40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F "
     "50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F "
     "60 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F "
     "70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F "
     "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F "
     "90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F "
     "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF "
     "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF "
     "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF "
     "D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF "
     "E0 E1 E2 E3 E4 E5 E6 E7 E8 E9 EA EB EC ED EE EF "
     "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF"},
    {"hex_joined",
     hex_joined,
     {"00", "01", "0F", "10", "7F", "80", "FE", "FF"},
     "",
     "000102030405060708090A0B0C0D0E0F"
     "101112131415161718191A1B1C1D1E1F"
     "202122232425262728292A2B2C2D2E2F"
     "303132333435363738393A3B3C3D3E3F"
     "404142434445464748494A4B4C4D4E4F"
     "505152535455565758595A5B5C5D5E5F"
     "606162636465666768696A6B6C6D6E6F"
     "707172737475767778797A7B7C7D7E7F"
     "808182838485868788898A8B8C8D8E8F"
     "909192939495969798999A9B9C9D9E9F"
     "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"
     "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
     "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF"
     "D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
     "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEF"
     "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"},
    // As `xxd -i` writes it, with the size in the brackets.
    {"c_array",
     c_array,
     {one_byte_array("0x00"), one_byte_array("0x01"), one_byte_array("0x0f"), one_byte_array("0x10"),
      one_byte_array("0x7f"), one_byte_array("0x80"), one_byte_array("0xfe"), one_byte_array("0xff")},
     "unsigned char data[0] = {\n};\n",
     "unsigned char data[256] = {\n"
     "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b,\n"
     "  0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,\n"
     "  0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23,\n"
     "  0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f,\n"
     "  0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x3b,\n"
     "  0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,\n"
     "  0x48, 0x49, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53,\n"
     "  0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x5b, 0x5c, 0x5d, 0x5e, 0x5f,\n"
     "  0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b,\n"
     "  0x6c, 0x6d, 0x6e, 0x6f, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,\n"
     "  0x78, 0x79, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x7f, 0x80, 0x81, 0x82, 0x83,\n"
     "  0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f,\n"
     "  0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0x9b,\n"
     "  0x9c, 0x9d, 0x9e, 0x9f, 0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,\n"
     "  0xa8, 0xa9, 0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf, 0xb0, 0xb1, 0xb2, 0xb3,\n"
     "  0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf,\n"
     "  0xc0, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xcb,\n"
     "  0xcc, 0xcd, 0xce, 0xcf, 0xd0, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7,\n"
     "  0xd8, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf, 0xe0, 0xe1, 0xe2, 0xe3,\n"
     "  0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, 0xed, 0xee, 0xef,\n"
     "  0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb,\n"
     "  0xfc, 0xfd, 0xfe, 0xff\n"
     "};\n"},
    // Python's repr(bytes(range(256))): it holds both quotes, so in single ones.
    {"python_bytes",
     python_bytes,
     {R"(b'\x00')", R"(b'\x01')", R"(b'\x0f')", R"(b'\x10')", R"(b'\x7f')", R"(b'\x80')", R"(b'\xfe')", R"(b'\xff')"},
     "b''",
     R"py(b'\x00\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17)py"
     R"py(\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ)py"
     R"py([\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c)py"
     R"py(\x8d\x8e\x8f\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f\xa0\xa1\xa2\xa3)py"
     R"py(\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad\xae\xaf\xb0\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba)py"
     R"py(\xbb\xbc\xbd\xbe\xbf\xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf\xd0\xd1)py"
     R"py(\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xdb\xdc\xdd\xde\xdf\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8)py"
     R"py(\xe9\xea\xeb\xec\xed\xee\xef\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff')py"},
    {"base64",
     base64,
     {"AA==", "AQ==", "Dw==", "EA==", "fw==", "gA==", "/g==", "/w=="},
     "",
     "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xN"
     "Tk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqb"
     "nJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp"
     "6uvs7e7v8PHy8/T19vf4+fr7/P3+/w=="},
    {"code_page_text",
     test_page_text,
     {std::string(1, '\0'), "\x01", "\x0F", "\x10", "\x7F", "\xE2\x82\xAC", "\xC5\xA3", "\xCB\x99"},
     "",
     ascii_128() + "\xE2\x82\xAC" + "\xF0\x9F\x98\x80" + repeated(fffd, 8) + "\xC5\xA0" + repeated(fffd, 115) +
         "\xC5\xA3" + "\xCB\x99"},
    // Every byte from 0x80 on is a lone lead or continuation byte.
    {"utf8_text",
     utf8_text,
     {std::string(1, '\0'), "\x01", "\x0F", "\x10", "\x7F", fffd, fffd, fffd},
     "",
     ascii_128() + repeated(fffd, 128)},
};

// Value-parameterised fixture: each test below runs once per row of `forms`.
class CopyForms : public testing::TestWithParam<form> {};

TEST_P(CopyForms, WriteEachMarkedByte)
{
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // Names the byte in a failure message, since all eight are checked within one test.
        SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(marked[i]));
        EXPECT_EQ(GetParam().format(bytes{marked[i]}), GetParam().at_marked[i]);
    }
}

TEST_P(CopyForms, WriteNothingAsTheEmptyForm)
{
    EXPECT_EQ(GetParam().format(bytes{}), GetParam().of_nothing);
}

TEST_P(CopyForms, WriteEveryByteValue)
{
    EXPECT_EQ(GetParam().format(all_256()), GetParam().of_all_256);
}

// The row's name becomes the test name, for example Table/CopyForms.WriteEveryByteValue/base64.
INSTANTIATE_TEST_SUITE_P(Table, CopyForms, testing::ValuesIn(forms),
                         [](const testing::TestParamInfo<form>& info) { return info.param.name; });

// ---- What the marked bytes do not show ---------------------------------------------

struct text_row {
    // A single input with its exact expected text. Both detail_rows and utf8_rows use this type,
    // through the same fixture.
    const char* name;
    std::string (*format)(std::span<const std::uint8_t>);
    bytes in;
    std::string expected;
};

void PrintTo(const text_row& row, std::ostream* os)
{
    *os << row.name;
}

// Instantiated twice, as Table below and as Vectors at the end, so that the two row sets get
// different prefixes.
class CopyFormDetails : public testing::TestWithParam<text_row> {};

TEST_P(CopyFormDetails, AreWrittenAsExpected)
{
    EXPECT_EQ(GetParam().format(GetParam().in), GetParam().expected);
}

// Python's repr of each input, as Python 3 prints it.
const std::vector<text_row> detail_rows = {
    {"hex_spaces_only_between", hex_with_spaces, {0xDE, 0xAD, 0xBE}, "DE AD BE"},
    {"python_single_quote_alone", python_bytes, {'\''}, R"(b"'")"},
    {"python_double_quote_alone", python_bytes, {'"'}, R"(b'"')"},
    {"python_both_quotes", python_bytes, {'\'', '"'}, R"(b'\'"')"},
    {"python_backslash", python_bytes, {'\\'}, R"(b'\\')"},
    {"python_text_with_apostrophe", python_bytes, {'i', 't', '\'', 's'}, R"(b"it's")"},
    {"python_backslash_in_double_quotes", python_bytes, {'\'', '\\'}, R"(b"'\\")"},
    {"python_named_escapes", python_bytes, {'\t', '\n', '\r', 0x0B}, R"(b'\t\n\r\x0b')"},
    {"python_space_and_tilde", python_bytes, {' ', '~'}, "b' ~'"},
    {"base64_two_bytes", base64, {0x00, 0x01}, "AAE="},
    {"base64_three_bytes", base64, {0x00, 0x01, 0x02}, "AAEC"},
    {"base64_four_bytes", base64, {0xFF, 0xFE, 0xFD, 0xFC}, "//79/A=="},
    {"c_array_twelve_bytes_one_line", c_array, bytes(12, 0xAB),
     "unsigned char data[12] = {\n"
     "  0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab, 0xab\n"
     "};\n"},
    {"c_array_thirteen_bytes_two_lines", c_array,
     bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
     "unsigned char data[13] = {\n"
     "  0xde, 0xad, 0xbe, 0xef, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,\n"
     "  0x08\n"
     "};\n"},
    {"code_page_text_two_byte_letter", test_page_text, {'S', 0x8A, 0x81}, "S\xC5\xA0\xF0\x9F\x98\x80"},
};

// Test names come from the rows, so names must stay unique within detail_rows.
INSTANTIATE_TEST_SUITE_P(Table, CopyFormDetails, testing::ValuesIn(detail_rows),
                         [](const testing::TestParamInfo<text_row>& info) { return info.param.name; });

// 3 << 20 bytes of 0xFF form 1048576 whole groups of three, each of which gives "////", so 4 << 20
// slashes in all. The last bytes 00 01, padded with 00, split into 000000 000000 000100, which
// gives "AAE" and one "=".
TEST(Base64, PadsOnlyAtTheEndOfALongInput)
{
    // 3 MiB + 2 bytes: FF everywhere but the last two bytes, 00 01.
    bytes in((3 << 20) + 2, 0xFF);
    in[in.size() - 2] = 0x00;
    in[in.size() - 1] = 0x01;
    EXPECT_EQ(base64(in), std::string(4 << 20, '/') + "AAE=");
}

// ---- Every form against a naive one, written into the space it asks for --------

std::string naive_hex(std::span<const std::uint8_t> in, const std::string& between)
{
    // Reference hex: two upper-case digits per byte, with `between` placed before every byte
    // except the first.
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", in[i]);
        out += (i > 0 ? between : "") + digits;
    }
    return out;
}

std::string naive_hex_with_spaces(std::span<const std::uint8_t> in)
{
    return naive_hex(in, " ");
}

std::string naive_hex_joined(std::span<const std::uint8_t> in)
{
    return naive_hex(in, "");
}

// Reference C array, as `xxd -i` lays it out: 12 items on a line, two spaces before the first on a
// line and one before the others. A comma follows every item but the last, with a line break after
// each 12th. For 13 bytes, the item at i = 11 ends in ",\n" and the item at i = 12 opens a new
// line.
std::string naive_c_array(std::span<const std::uint8_t> in)
{
    std::string out = "unsigned char data[" + std::to_string(in.size()) + "] = {\n";
    for (std::size_t i = 0; i < in.size(); ++i) {
        char item[8];
        std::snprintf(item, sizeof item, "0x%02x", in[i]);
        out += (i % 12 == 0 ? "  " : " ") + std::string(item);
        if (i + 1 < in.size())
            out += (i + 1) % 12 == 0 ? ",\n" : ",";
    }
    // With no bytes there is no item line, so the closing brace follows the header directly.
    return out + (in.empty() ? "};\n" : "\n};\n");
}

// Reference Python repr. It uses double quotes only when the bytes hold a single quote and no
// double quote; in every other case it uses single quotes and escapes any single quote as \'.
std::string naive_python_bytes(std::span<const std::uint8_t> in)
{
    const bool single = std::ranges::count(in, '\'') > 0;
    const bool double_ = std::ranges::count(in, '"') > 0;
    const char quote = single && !double_ ? '"' : '\'';
    std::string out = std::string("b") + quote;
    for (const std::uint8_t b : in) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
        // Only the chosen quote and the backslash get a backslash; the other quote character is
        // written as it is.
        if (b == quote || b == '\\')
            out += std::string("\\") + static_cast<char>(b);
        else if (b == '\t' || b == '\n' || b == '\r')
            out += b == '\t' ? "\\t" : b == '\n' ? "\\n" : "\\r";
        else if (b < 0x20 || b >= 0x7F)
            out += escaped;
        else
            out += static_cast<char>(b);
    }
    return out + quote;
}

// Reference base64. Each group of three bytes is packed into 24 bits, with zeros past the end.
// `left` is how many of the three bytes exist, and the group writes left + 1 characters followed
// by padding: 1 byte gives 2 characters and "==", 2 bytes give 3 and "=".
std::string naive_base64(std::span<const std::uint8_t> in)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 3; ++k)
            bits = bits << 8 | (i + k < in.size() ? in[i + k] : 0);
        // Example: {0x00, 0x01} packs to 0x000100, whose six-bit indices 0, 0 and 4 give "AAE",
        // and k = 3 > left = 2 adds "=".
        const std::size_t left = std::min<std::size_t>(3, in.size() - i);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= left ? alphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

// The UTF-8 of a Unicode scalar value, written out bit by bit.
std::string encode_utf8(char32_t c)
{
    // Picks the length from the value's range and stores each unit's low eight bits as a char.
    // Callers pass only scalar values.
    std::string out;
    const auto unit = [&out](std::uint32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        unit(c);
    } else if (c < 0x800) {
        unit(0xC0 | c >> 6);
        unit(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        unit(0xE0 | c >> 12);
        unit(0x80 | (c >> 6 & 0x3F));
        unit(0x80 | (c & 0x3F));
    } else {
        unit(0xF0 | c >> 18);
        unit(0x80 | (c >> 12 & 0x3F));
        unit(0x80 | (c >> 6 & 0x3F));
        unit(0x80 | (c & 0x3F));
    }
    return out;
}

// True for U+0000 to U+10FFFF except the surrogates U+D800 to U+DFFF, so 0xD800 and 0x110000 in
// the test page fail it.
bool scalar_value(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Reference code-page text. Each byte becomes exactly one character, and page entries that are not
// scalar values become U+FFFD.
std::string naive_test_page_text(std::span<const std::uint8_t> in)
{
    const std::array<char32_t, 256> page = test_page();
    std::string out;
    for (const std::uint8_t b : in)
        out += encode_utf8(scalar_value(page[b]) ? page[b] : 0xFFFD);
    return out;
}

// Every proper prefix (1 to 3 bytes) of the UTF-8 of every scalar value.
const std::unordered_set<std::string>& utf8_prefixes()
{
    // Built on the first call by encoding every scalar value from U+0080 to U+10FFFF, which is
    // over a million of them, and kept for every later call. It holds the 1- to 3-byte starts of
    // 2- to 4-byte encodings.
    static const std::unordered_set<std::string> prefixes = [] {
        std::unordered_set<std::string> out;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (!scalar_value(c))
                continue;
            const std::string whole = encode_utf8(c);
            for (std::size_t length = 1; length < whole.size(); ++length)
                out.insert(whole.substr(0, length));
        }
        return out;
    }();
    return prefixes;
}

// The bytes are the UTF-8 of one scalar value, in its shortest form.
bool one_scalar(const std::string& bytes)
{
    // The lead byte fixes the length, and every later byte must have the form 10xxxxxx.
    const auto b = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    char32_t c = 0;
    if (bytes.size() == 1)
        return b(0) < 0x80;
    if (bytes.size() == 2 && (b(0) & 0xE0) == 0xC0)
        c = b(0) & 0x1F;
    else if (bytes.size() == 3 && (b(0) & 0xF0) == 0xE0)
        c = b(0) & 0x0F;
    else if (bytes.size() == 4 && (b(0) & 0xF8) == 0xF0)
        c = b(0) & 0x07;
    else
        return false;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return false;
        c = c << 6 | (b(i) & 0x3F);
    }
    // Re-encoding rejects overlong forms. For example, C0 80 decodes to 0, whose shortest form is
    // one byte, so the strings differ; ED A0 80 decodes to 0xD800 and fails scalar_value.
    return scalar_value(c) && encode_utf8(c) == bytes;
}

// Each scalar value as it is; else the longest run of bytes that begins some
// scalar value's UTF-8 (at least one byte) as one U+FFFD.
std::string naive_utf8_text(std::span<const std::uint8_t> in)
{
    // At each position it first looks for a whole scalar value of 1 to 4 bytes. Failing that, it
    // takes the longest run of 3 or 2 bytes that starts some valid encoding as one U+FFFD, and
    // otherwise takes a single byte. This is the "maximal subpart" rule.
    const std::string text(in.begin(), in.end());
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t whole = 0;
        // A byte of 0x80 or more never forms a scalar value on its own, so the loop goes on to
        // longer lengths until one decodes or the input ends.
        for (std::size_t length = 1; length <= 4 && i + length <= text.size() && whole == 0; ++length)
            whole = one_scalar(text.substr(i, length)) ? length : 0;
        if (whole > 0) {
            out += text.substr(i, whole);
            i += whole;
            continue;
        }
        // Example from Unicode's row: F1 80 80 is a prefix, so it becomes one U+FFFD; then E1 80
        // is one more; then C2 before 62 has no longer prefix and stays a single byte.
        std::size_t part = 1;
        for (std::size_t length = 3; length > 1 && part == 1; --length)
            part = i + length <= text.size() && utf8_prefixes().contains(text.substr(i, length)) ? length : 1;
        out += fffd;
        i += part;
    }
    return out;
}

// The writer overload of code_page_text with the test page bound, so that it fits writer::write.
std::size_t write_test_page_text(std::span<const std::uint8_t> in, const text_space& into)
{
    static const std::array<char32_t, 256> page = test_page();
    return code_page_text(in, page, into);
}

// Bytes of every kind the forms treat apart, mixed: the quotes, a backslash,
// control codes, ASCII, every byte value, UTF-8 of each length, cut sequences,
// overlong forms and surrogates.
bytes mixed_bytes(std::size_t count)
{
    // A fixed seed, so that the mixed bytes are the same on every run and machine.
    std::mt19937 random(20240611);
    const std::vector<bytes> pieces = {
        {'\'', '"', '\\', '\t', '\n', '\r', 0x00, 0x7F},
        {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'},
        {0xC4, 0x8D},
        {0xE2, 0x82, 0xAC},
        {0xF0, 0x9F, 0x98, 0x80},
        {0xE2, 0x82},
        {0xF0, 0x9F, 0x98},
        {0xC0, 0x80},
        {0xE0, 0x80, 0x80},
        {0xED, 0xA0, 0x80},
        {0xF4, 0x90, 0x80, 0x80},
        {0x80, 0xBF},
        {0xF4, 0x8F, 0xBF, 0xBF},
        {0xC2},
    };
    bytes out;
    while (out.size() < count) {
        // About one time in three a single random byte is added; otherwise a whole piece from the
        // list.
        if (random() % 3 == 0) {
            out.push_back(static_cast<std::uint8_t>(random()));
        } else {
            const bytes& piece = pieces[random() % pieces.size()];
            out.insert(out.end(), piece.begin(), piece.end());
        }
    }
    // Trimming can cut the last piece partway, which adds sequences cut at the end of the input.
    out.resize(count);
    return out;
}

// `write` is the overload under test, which asks a text_space callback for room and returns how
// many chars it wrote; `naive` is the reference version that the output must match.
struct writer {
    const char* name;
    std::size_t (*write)(std::span<const std::uint8_t>, const text_space&);
    std::string (*naive)(std::span<const std::uint8_t>);
};

void PrintTo(const writer& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<writer> writers = {
    {"hex_with_spaces", hex_with_spaces, naive_hex_with_spaces},
    {"hex_joined", hex_joined, naive_hex_joined},
    {"c_array", c_array, naive_c_array},
    {"python_bytes", python_bytes, naive_python_bytes},
    {"base64", base64, naive_base64},
    {"code_page_text", write_test_page_text, naive_test_page_text},
    {"utf8_text", utf8_text, naive_utf8_text},
};

class FormWriters : public testing::TestWithParam<writer> {};

TEST_P(FormWriters, WriteWhatTheNaiveFormWritesAndNoMoreThanTheySaid)
{
    // Every length up to 300 bytes: each line end of a C array, each remainder of
    // base64, sequences cut at the end, the last byte's own path.
    const bytes all = mixed_bytes(300);
    constexpr char guard = '#';
    for (std::size_t count = 0; count <= all.size(); ++count) {
        SCOPED_TRACE(testing::Message() << count << " bytes");
        const std::span<const std::uint8_t> in(all.data(), count);
        std::string space;
        std::size_t asked = 0;
        // The callback records the size asked for and gives exactly that much room, followed by 16
        // guard chars. If it is called more than once, only the last request is kept.
        const std::size_t length = GetParam().write(in, [&](std::size_t most) {
            asked = most;
            space.assign(most + 16, guard);
            return std::span<char>(space.data(), most);
        });
        ASSERT_LE(length, asked);
        // Passes only if the writer asked for room: with no call, `space` stays empty. So each
        // writer must ask even for zero bytes, and must write nothing past the room it was given.
        EXPECT_EQ(space.substr(asked), std::string(16, guard));
        // Only the first `length` chars are compared; what lies between `length` and `asked` is
        // unchecked room.
        EXPECT_EQ(space.substr(0, length), GetParam().naive(in));
    }
}

TEST_P(FormWriters, RefuseLessSpaceThanTheyAskFor)
{
    const bytes in = mixed_bytes(40);
    // The callback gives one char less than asked, and the writer must throw std::invalid_argument
    // rather than write into it. The string is static so its buffer outlives the lambda, and the
    // 40-byte input is never empty.
    EXPECT_THROW((void)GetParam().write(in,
                                        [](std::size_t most) {
                                            static std::string space;
                                            space.assign(most, ' ');
                                            return std::span<char>(space.data(), most - 1);
                                        }),
                 std::invalid_argument);
}

// Names such as Table/FormWriters.RefuseLessSpaceThanTheyAskFor/utf8_text.
INSTANTIATE_TEST_SUITE_P(Table, FormWriters, testing::ValuesIn(writers),
                         [](const testing::TestParamInfo<writer>& info) { return info.param.name; });

// ---- UTF-8: Unicode's decoder vectors ----------------------------------------------

// The output of each row is what Python's bytes.decode("utf-8", "replace") gives,
// which replaces maximal subparts as Unicode recommends.
const std::vector<text_row> utf8_rows = {
    // Unicode's own example (chapter 3, "U+FFFD Substitution of Maximal Subparts").
    {"unicode_example",
     utf8_text,
     {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
     "a" + fffd + fffd + fffd + "b" + fffd + "c" + fffd + fffd + "d"},
    {"first_of_each_length",
     utf8_text,
     {0xC2, 0x80, 0xE0, 0xA0, 0x80, 0xF0, 0x90, 0x80, 0x80},
     "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"},
    {"last_of_each_length",
     utf8_text,
     {0xDF, 0xBF, 0xEF, 0xBF, 0xBF, 0xF4, 0x8F, 0xBF, 0xBF},
     "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
    {"letters_and_an_emoji",
     utf8_text,
     {0xC4, 0x8D, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
     "\xC4\x8D\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"just_below_the_surrogates", utf8_text, {0xED, 0x9F, 0xBF}, "\xED\x9F\xBF"},
    {"overlong_two_bytes", utf8_text, {0xC0, 0x80}, fffd + fffd},
    {"overlong_c1", utf8_text, {0xC1, 0xBF}, fffd + fffd},
    {"overlong_three_bytes", utf8_text, {0xE0, 0x80, 0x80}, fffd + fffd + fffd},
    {"overlong_four_bytes", utf8_text, {0xF0, 0x80, 0x80, 0x80}, fffd + fffd + fffd + fffd},
    {"surrogate", utf8_text, {0xED, 0xA0, 0x80}, fffd + fffd + fffd},
    {"past_10ffff", utf8_text, {0xF4, 0x90, 0x80, 0x80}, fffd + fffd + fffd + fffd},
    {"lead_f5", utf8_text, {0xF5, 0x80, 0x80, 0x80}, fffd + fffd + fffd + fffd},
    {"lone_continuations", utf8_text, {0x80, 0x81, 0x82}, fffd + fffd + fffd},
    {"cut_at_the_end", utf8_text, {0x41, 0xE2, 0x82}, "A" + fffd},
    {"cut_before_ascii", utf8_text, {0xE2, 0x82, 0x41}, fffd + "A"},
    {"cut_four_before_a_whole_three", utf8_text, {0xF0, 0x90, 0x80, 0xE2, 0x82, 0xAC}, fffd + "\xE2\x82\xAC"},
    {"lead_after_lead", utf8_text, {0xC3, 0xC3, 0xA9}, fffd + "\xC3\xA9"},
};

// The same fixture as the detail rows, under the Vectors prefix; every row here runs utf8_text.
INSTANTIATE_TEST_SUITE_P(Vectors, CopyFormDetails, testing::ValuesIn(utf8_rows),
                         [](const testing::TestParamInfo<text_row>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
