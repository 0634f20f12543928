/*
 * Tests the search for printable strings in a file. printable_byte and printable_unit decide,
 * character by character, what belongs in a string of each kind. find_strings reads a byte range
 * from a descriptor and lists, for each requested kind, the runs of at least least_characters
 * characters as found_string offset, length and kind, together with listed_to, bytes_read and the
 * limit and cancel flags. Most checks compare its list with naive_strings, a
 * one-character-at-a-time scanner, over mixed random content, many piece sizes and odd ranges,
 * reads split across boundaries, sparse holes and lseek quirks. The later tests cover the
 * most_strings limit, batch callbacks, stops, a shrunk file, refused requests, and the decoding of
 * a string's text.
 */
#include "core/file_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"
#include "test_files.h"

namespace vantrel {

// Placed in namespace vantrel so googletest finds it by argument-dependent lookup and prints
// found_string values in failure messages.
void PrintTo(const found_string& s, std::ostream* os)
{
    *os << "{" << s.offset << ", " << s.length << ", kind " << static_cast<int>(s.kind) << "}";
}

namespace {

using bytes = std::vector<std::uint8_t>;
using kinds = std::vector<string_kind>;
using strings = std::vector<found_string>;
using test::KiB;
using test::MiB;
using test::open_file;

constexpr string_kind ascii = string_kind::ascii;
constexpr string_kind cp1250 = string_kind::windows_1250;
constexpr string_kind cp1252 = string_kind::windows_1252;
constexpr string_kind le = string_kind::utf16_le;
constexpr string_kind be = string_kind::utf16_be;

// ---- What is printable -------------------------------------------------------------

struct byte_row {
    std::uint8_t byte;
    bool ascii;
    bool in_1250;
    bool in_1252;
};

TEST(PrintableBytes, AreTheLettersPunctuationSpaceAndTabOfEachPage)
{
    const std::vector<byte_row> rows = {
        {0x00, false, false, false}, {0x08, false, false, false}, {0x09, true, true, true},
        {0x0A, false, false, false}, {0x0D, false, false, false}, {0x1F, false, false, false},
        {0x20, true, true, true},    {0x41, true, true, true},    {0x7E, true, true, true},
        {0x7F, false, false, false}, {0x80, false, true, true},   {0x81, false, false, false},
        {0x83, false, false, true},  {0x88, false, false, true},  {0x8A, false, true, true},
        {0x8D, false, true, false},  {0x8F, false, true, false},  {0x90, false, false, false},
        {0x98, false, false, true},  {0x9D, false, true, false},  {0xA0, false, true, true},
        {0xAD, false, false, false}, {0xAE, false, true, true},   {0xFF, false, true, true},
    };
    for (const byte_row& row : rows) {
        EXPECT_EQ(printable_byte(ascii, row.byte), row.ascii) << int{row.byte};
        EXPECT_EQ(printable_byte(cp1250, row.byte), row.in_1250) << int{row.byte};
        EXPECT_EQ(printable_byte(cp1252, row.byte), row.in_1252) << int{row.byte};
        // A UTF-16 kind never counts a single byte as printable.
        EXPECT_FALSE(printable_byte(le, row.byte));
    }
    int in_1250 = 0;
    int in_1252 = 0;
    // Counts all 256 byte values of each code page.
    for (int b = 0; b < 256; ++b) {
        in_1250 += printable_byte(cp1250, static_cast<std::uint8_t>(b)) ? 1 : 0;
        in_1252 += printable_byte(cp1252, static_cast<std::uint8_t>(b)) ? 1 : 0;
    }
    // 95 of ASCII and tab, 128 from 0x80 less 5 undefined and the soft hyphen.
    EXPECT_EQ(in_1250, 218);
    EXPECT_EQ(in_1252, 218);
}

TEST(PrintableUnits, AreLatinCyrillicAndTheCodePagesCharacters)
{
    const std::vector<std::pair<char16_t, bool>> rows = {
        {0x0000, false}, {0x0009, true},  {0x000A, false}, {0x001F, false}, {0x0020, true},  {0x007E, true},
        {0x007F, false}, {0x009F, false}, {0x00A0, true},  {0x00AD, false}, {0x00E9, true},  {0x0161, true},
        {0x024F, true},  {0x0250, false}, {0x02C5, false}, {0x02C6, true},  {0x02C7, true},  {0x02DA, false},
        {0x02DD, true},  {0x02DE, false}, {0x03A9, false}, {0x03FF, false}, {0x0400, true},  {0x0409, true},
        {0x045F, true},  {0x0460, false}, {0x2012, false}, {0x2013, true},  {0x201E, true},  {0x201F, false},
        {0x2020, false}, {0x2021, false}, {0x2022, true},  {0x20AC, true},  {0x2122, true},  {0x2123, false},
        {0x4142, false}, {0xD800, false}, {0xDFFF, false}, {0xFEFF, false}, {0xFFFD, false}, {0xFFFF, false},
    };
    // A failure prints the unit in hex.
    for (const auto& [unit, printable] : rows)
        EXPECT_EQ(printable_unit(unit), printable) << std::hex << int{unit};
}

// ---- Against a naive scanner -------------------------------------------------------

char16_t unit_in(const bytes& file, std::int64_t at, string_kind kind)
{
    // For little endian the second byte is the high one: the bytes 'A', 0 give 0x0041 as le but
    // 0x4100 as be.
    const auto first = file[static_cast<std::size_t>(at)];
    const auto second = file[static_cast<std::size_t>(at + 1)];
    return static_cast<char16_t>(kind == le ? second << 8 | first : first << 8 | second);
}

// The order in which find_strings must list strings: by offset, then kind, then length.
bool listed_order(const found_string& a, const found_string& b)
{
    if (a.offset != b.offset)
        return a.offset < b.offset;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return a.length < b.length;
}

// Every string of `range` of `file`, one character after another.
strings naive_strings(const bytes& file, byte_range range, const kinds& looked_for, int least)
{
    strings out;
    for (const string_kind kind : looked_for) {
        // Width is 1 for the byte kinds and 2 for UTF-16, which runs the loops below per byte or
        // per unit.
        const int width = character_bytes(kind);
        // UTF-16 text can start at an even or an odd offset, so each parity is scanned as its own
        // stream of units.
        for (int parity = 0; parity < width; ++parity) {
            // Moves to the next byte when range.first has the other parity: with first = 1001,
            // parity 0 starts at 1002 and parity 1 at 1001.
            std::int64_t at = range.first + (width == 2 && (range.first & 1) != parity ? 1 : 0);
            std::int64_t start = -1;
            // Keeps a run only when it has at least `least` characters; its length is in bytes, so
            // four UTF-16 characters are 8 bytes.
            const auto close = [&](std::int64_t end) {
                if (start >= 0 && (end - start) / width >= least)
                    out.push_back({start, end - start, kind});
                start = -1;
            };
            // Stops once a whole character no longer fits, so a single byte left over at an odd
            // end is never scanned.
            for (; at + width <= range.end(); at += width) {
                const bool printable = width == 1 ? printable_byte(kind, file[static_cast<std::size_t>(at)])
                                                  : printable_unit(unit_in(file, at, kind));
                if (printable && start < 0)
                    start = at;
                else if (!printable)
                    close(at);
            }
            // A run still open at the end of the range is cut there and kept if long enough.
            close(at);
        }
    }
    // Kinds and parities are scanned one after another, so sorting is what produces the listed
    // order.
    std::sort(out.begin(), out.end(), listed_order);
    return out;
}

// Bytes full of strings of every kind and length: pieces of ASCII text, of text
// in 1250, of UTF-16 both ways at either parity, of Cyrillic, of random bytes and
// of zeros, each 0 to 80 bytes long.
bytes mixed_bytes(std::size_t n, std::uint64_t seed)
{
    // A fixed seed gives the same content on every run.
    std::mt19937_64 random(seed);
    const std::string text = "The quick brown fox\tjumps 0123456789 ~!";
    bytes out;
    while (out.size() < n) {
        const auto length = static_cast<int>(random() % 80);
        // Chooses one of the eight kinds of piece in the switch below.
        const auto piece = random() % 8;
        for (int i = 0; i < length; ++i) {
            const auto letter = static_cast<std::uint8_t>(text[random() % text.size()]);
            switch (piece) {
            case 0: out.push_back(letter); break;
            case 1: out.push_back(i % 3 == 0 ? static_cast<std::uint8_t>(0x80 + random() % 128) : letter); break;
            case 2: out.insert(out.end(), {letter, 0}); break;
            case 3: out.insert(out.end(), {0, letter}); break;
            // Little-endian units from 0x0400 to 0x045F, all of them printable in the units table
            // above.
            case 4: out.insert(out.end(), {static_cast<std::uint8_t>(random() % 0x60), 4}); break;
            case 5: out.push_back(static_cast<std::uint8_t>(random())); break;
            case 6: out.push_back(0); break;
            default: out.push_back(static_cast<std::uint8_t>(random() % 3 == 0 ? 0x81 : 0xE8)); break;
            }
        }
        if (random() % 4 == 0)
            out.push_back(static_cast<std::uint8_t>(random()));  // the next piece at the other parity
    }
    // Cuts the last piece's overshoot so the result is exactly n bytes.
    out.resize(n);
    return out;
}

// Fills only the fields these tests set; the others, such as most_strings and keep, stay as the
// type's defaults.
strings_request request_for(const open_file& file, byte_range range, kinds looked_for, int least)
{
    strings_request request;
    request.fd = file.fd();
    request.range = range;
    request.kinds = std::move(looked_for);
    request.least_characters = least;
    return request;
}

struct naive_row {
    const char* name;
    kinds looked_for;
    int least;
    std::size_t piece;
    byte_range range;
};

void PrintTo(const naive_row& row, std::ostream* os)
{
    *os << row.name;
}

// Large enough for many pieces and reads, while the naive scan stays quick.
constexpr std::int64_t mixed_size = 100 * KiB;

class StringsAsNaive : public testing::TestWithParam<naive_row> {
protected:
    // The content is written once for the whole suite and kept so that every row can be compared
    // with it.
    static void SetUpTestSuite()
    {
        dir = new test::temp_dir;
        content = new bytes(mixed_bytes(mixed_size, 1));
        test::write_file(dir->path("mixed.bin"), *content);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        delete content;
    }

    static inline test::temp_dir* dir = nullptr;
    static inline bytes* content = nullptr;
};

TEST_P(StringsAsNaive, FindsTheSameStringsInTheSameOrder)
{
    const naive_row& row = GetParam();
    const open_file file(dir->path("mixed.bin"));
    const strings_request request = request_for(file, row.range, row.looked_for, row.least);
    // Splits the scan into pieces of row.piece bytes, with the three trailing arguments left
    // empty.
    const strings_result r = detail::find_strings_in_pieces(request, row.piece, {}, {}, {});
    const strings expected = naive_strings(*content, row.range, row.looked_for, row.least);
    // A row that finds nothing would make the comparison below pass without testing anything.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(r.strings, expected);
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.limit_reached);
    // With no stop or limit, the whole range is listed and each of its bytes is read, since this
    // file is fully written.
    EXPECT_EQ(r.listed_to, row.range.end());
    EXPECT_EQ(r.bytes_read, row.range.length);
}

const byte_range whole{0, mixed_size};
// An odd first byte, and an end at 71002.
const byte_range odd_range{1001, 70001};

// The rows vary the kinds and their order, the fewest characters around 64 and 65, and piece sizes
// from 1 byte (which splits every UTF-16 unit) through 63, 64, 127 and 128 up to 4097. The
// one-byte row scans a shorter range.
const std::vector<naive_row> naive_rows = {
    {"ascii", {ascii}, 4, 65536, whole},
    {"cp1250", {cp1250}, 4, 65536, whole},
    {"cp1252", {cp1252}, 4, 65536, whole},
    {"utf16_le", {le}, 4, 65536, whole},
    {"utf16_be", {be}, 4, 65536, whole},
    {"all_kinds", {ascii, cp1250, cp1252, le, be}, 4, 65536, whole},
    {"pane_kinds_given_backwards", {be, le, cp1250}, 4, 65536, whole},
    {"one_character", {cp1250, le}, 1, 65536, whole},
    {"two_characters", {ascii, be}, 2, 65536, whole},
    {"seven_characters", {cp1252, le}, 7, 65536, whole},
    {"sixty_four_characters", {ascii, le}, 64, 65536, whole},
    {"sixty_five_characters", {ascii, le}, 65, 65536, whole},
    {"a_hundred_characters", {cp1250, be}, 100, 65536, whole},
    {"pieces_of_one_byte", {cp1250, le, be}, 4, 1, {3, 20000}},
    {"pieces_of_three_bytes", {cp1250, le, be}, 4, 3, whole},
    {"pieces_of_63_bytes", {ascii, le, be}, 5, 63, whole},
    {"pieces_of_a_block", {cp1252, le, be}, 4, 64, whole},
    {"pieces_of_127_bytes", {cp1250, le, be}, 3, 127, whole},
    {"pieces_of_a_utf16_block", {cp1250, le, be}, 4, 128, whole},
    {"pieces_of_4097_bytes", {cp1250, le, be}, 4, 4097, whole},
    {"odd_range", {cp1250, le, be}, 4, 65536, odd_range},
    {"odd_range_in_pieces", {cp1250, le, be}, 4, 77, odd_range},
    {"even_first_odd_end", {le, be}, 3, 65536, {2000, 3001}},
    {"odd_first_even_end", {le, be}, 3, 65536, {2001, 3000}},
    {"range_of_a_few_bytes", {cp1250, le}, 1, 65536, {5001, 7}},
};

INSTANTIATE_TEST_SUITE_P(Table, StringsAsNaive, testing::ValuesIn(naive_rows),
                         [](const testing::TestParamInfo<naive_row>& info) { return info.param.name; });

// Every byte value and every UTF-16 unit between printable neighbours and a
// stop: the vector tests of 64 characters at once say what printable_byte and
// printable_unit say, one by one.
class StringsOfEveryValue : public testing::Test {
protected:
    void expect_as_naive(const bytes& content, const kinds& looked_for)
    {
        const std::string path = dir.path("values.bin");
        test::write_file(path, content);
        const open_file file(path);
        const byte_range range{0, static_cast<std::int64_t>(content.size())};
        // find_strings with its default reading, at a least of one character, so that every lone
        // printable value forms a string of its own.
        EXPECT_EQ(find_strings(request_for(file, range, looked_for, 1)).strings,
                  naive_strings(content, range, looked_for, 1));
    }

    test::temp_dir dir;
};

TEST_F(StringsOfEveryValue, SingleBytes)
{
    bytes content;
    for (int b = 0; b < 256; ++b)
        content.insert(content.end(), {'A', static_cast<std::uint8_t>(b), 'A', 0});
    content.resize(content.size() + 128, 0);
    expect_as_naive(content, {ascii, cp1250, cp1252});
}

TEST_F(StringsOfEveryValue, Utf16Units)
{
    for (const string_kind kind : {le, be}) {
        bytes content;
        // All 65536 units, each between two 'A' units and followed by a zero unit, in the byte
        // order of the kind being tested.
        for (int u = 0; u < 0x10000; ++u) {
            const auto high = static_cast<std::uint8_t>(u >> 8);
            const auto low = static_cast<std::uint8_t>(u);
            if (kind == le)
                content.insert(content.end(), {'A', 0, low, high, 'A', 0, 0, 0});
            else
                content.insert(content.end(), {0, 'A', high, low, 0, 'A', 0, 0});
        }
        content.resize(content.size() + 256, 0);
        expect_as_naive(content, {kind});
    }
}

// ---- Reads and holes ---------------------------------------------------------------

class StringsInFiles : public testing::Test {
protected:
    test::temp_dir dir;
};

TEST_F(StringsInFiles, StringsAcrossReadsAreFoundWhole)
{
    // Reads end at 2 MiB and 4 MiB (after the range's first byte): a long run of
    // ASCII lies across the first, UTF-16 text at an odd offset across the second.
    const std::int64_t size = 5 * MiB + 333;
    bytes content = mixed_bytes(static_cast<std::size_t>(size), 2);
    const auto put = [&](std::int64_t from, std::int64_t to, const bytes& piece) {
        for (std::int64_t at = from; at < to; at += static_cast<std::int64_t>(piece.size()))
            std::copy(piece.begin(), piece.end(), content.begin() + at);
    };
    // Fills [from, to) with copies of the piece: a zero, then 1700 'x's from 2 MiB - 1000 to 2 MiB
    // + 700, then a zero.
    put(2 * MiB - 1001, 2 * MiB - 1000, {0});
    put(2 * MiB - 1000, 2 * MiB + 700, {'x'});
    put(2 * MiB + 700, 2 * MiB + 701, {0});
    put(4 * MiB - 4003, 4 * MiB - 4001, {0, 0});
    // 3501 units of 'y' from the odd offset 4 MiB - 4001, between pairs of zero bytes.
    put(4 * MiB - 4001, 4 * MiB + 3001, {'y', 0});
    put(4 * MiB + 3001, 4 * MiB + 3003, {0, 0});
    const std::string path = dir.path("reads.bin");
    test::write_file(path, content);
    const open_file file(path);
    // The second range starts at 7 and stops one byte short of the end, which moves the read
    // boundaries and the range's end.
    for (const byte_range range : {byte_range{0, size}, byte_range{7, size - 8}}) {
        const kinds looked_for = {cp1250, le, be};
        const strings_result r = find_strings(request_for(file, range, looked_for, 4));
        EXPECT_EQ(r.strings, naive_strings(content, range, looked_for, 4));
        // True when some string of the kind, at least 1700 bytes long, starts before the edge and
        // ends after it, so it was found whole rather than split at the read.
        const auto across = [&](std::int64_t edge, string_kind kind) {
            return std::any_of(r.strings.begin(), r.strings.end(), [&](const found_string& s) {
                return s.kind == kind && s.offset < edge && s.end() > edge && s.length >= 1700;
            });
        };
        EXPECT_TRUE(across(range.first + 2 * MiB, cp1250));
        EXPECT_TRUE(across(range.first + 4 * MiB, le));
    }
}

TEST_F(StringsInFiles, HolesAreZerosThatAreNeverRead)
{
    // Data in [0, 4 KiB) and [8 KiB, 12 KiB), holes elsewhere. UTF-16 little
    // endian "WXYZ" ends on the hole's first byte (the high byte of "Z"), big
    // endian "ABC" begins on the hole's last (the high byte of "A"); 1250 text
    // runs up to the first hole and from the second.
    const std::int64_t size = 20 * KiB;
    const std::string path = dir.path("holes.bin");
    bytes first(4 * KiB, 0);
    const std::string left = "left text";
    // Nine bytes at 4056, followed by zeros: the first expected string, {4056, 9, cp1250}.
    std::copy(left.begin(), left.end(), first.end() - 40);
    const bytes wxyz = {'W', 0, 'X', 0, 'Y', 0, 'Z'};
    std::copy(wxyz.begin(), wxyz.end(), first.end() - 7);
    bytes second(4 * KiB, 0);
    const bytes abc = {'A', 0, 'B', 0, 'C', 0};
    std::copy(abc.begin(), abc.end(), second.begin());
    const std::string right = "right text";
    std::copy(right.begin(), right.end(), second.end() - 10);
    // Data only in the first 4 KiB; the second block is written at 8 KiB below, and the rest of
    // the 20 KiB stays holes.
    test::make_sparse_file(path, size, 0, first);
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_EQ(::pwrite(fd, second.data(), second.size(), 8 * KiB), static_cast<ssize_t>(second.size()));
        ::close(fd);
    }
    const open_file file(path);
    const kinds looked_for = {cp1250, le, be};
    const strings_result r = find_strings(request_for(file, {0, size}, looked_for, 3));
    EXPECT_EQ(r.strings, naive_strings(test::read_whole_file(path), {0, size}, looked_for, 3));
    // 'W' to 'Z' are seven bytes, and the hole's first zero completes 8 bytes of little-endian
    // text. The hole's last zero at 8191 and the 'A', 0, 'B', 0, 'C', 0 that follow make 6 bytes
    // of big-endian text.
    const strings edges = {{4096 - 40, 9, cp1250}, {4096 - 7, 8, le}, {8192 - 1, 6, be}, {12288 - 10, 10, cp1250}};
    for (const found_string& s : edges)
        EXPECT_NE(std::find(r.strings.begin(), r.strings.end(), s), r.strings.end()) << testing::PrintToString(s);
    // The tighter limit on bytes read only applies when the file system reports the holes.
    if (file.holes_reported(size)) {
        EXPECT_LE(r.bytes_read, 8 * KiB + 1);  // and the last byte, to see that the file has not shrunk
    }
}

class StringsLseekQuirks : public testing::TestWithParam<test::lseek_quirk> {
protected:
    test::temp_dir dir;
};

TEST_P(StringsLseekQuirks, ReadEverything)
{
    const std::string path = dir.path("sparse.bin");
    // Its data at the end, which must not be zero: "no data" answered for a file
    // that ends in a zero means a file of holes alone (see extent_map).
    bytes content = mixed_bytes(64 * KiB, 3);
    // Makes sure the last byte of the data is not zero.
    content.back() = 'z';
    // A 3 MiB file whose only data is its last 64 KiB.
    test::make_sparse_file(path, 3 * MiB, 3 * MiB - 64 * KiB, content);
    const open_file file(path);
    test::call_hooks hooks;
    hooks.lseek = GetParam().lseek;
    // Replaces lseek with the quirk for the rest of the test, so the search must cope with its
    // answers about holes.
    const test::scoped_hooks in_place(hooks);
    const strings_result r = find_strings(request_for(file, {0, 3 * MiB}, {cp1250, le}, 4));
    EXPECT_EQ(r.strings, naive_strings(test::read_whole_file(path), {0, 3 * MiB}, {cp1250, le}, 4));
    // Under these quirks nothing can be skipped as a hole, so every byte is read.
    EXPECT_GE(r.bytes_read, 3 * MiB);
}

INSTANTIATE_TEST_SUITE_P(Table, StringsLseekQuirks, testing::ValuesIn(test::lseek_quirks()),
                         [](const testing::TestParamInfo<test::lseek_quirk>& info) { return info.param.name; });

// ---- The most strings, batches, stops and errors -----------------------------------

class StringsRun : public testing::Test {
protected:
    // `count` ASCII strings "s100" ... of 4 characters, each followed by a zero,
    // then another zero, and `le_count` UTF-16 strings "ab", each followed by a
    // zero unit.
    std::string write_counted(int count, int le_count = 0)
    {
        bytes content;
        for (int i = 0; i < count; ++i) {
            // Each string is 4 characters and, with its zero, takes 5 bytes, so the strings start
            // at 0, 5, 10 and so on; i % 900 keeps the numbers to three digits.
            const std::string s = "s" + std::to_string(100 + i % 900);
            content.insert(content.end(), s.begin(), s.end());
            content.push_back(0);
        }
        content.push_back(0);
        for (int i = 0; i < le_count; ++i)
            content.insert(content.end(), {'a', 0, 'b', 0, 0, 0});
        const std::string path = dir.path("counted.bin");
        test::write_file(path, content);
        return path;
    }

    test::temp_dir dir;
};

TEST_F(StringsRun, StopsOnceMoreThanTheMostAreFound)
{
    const std::string path = write_counted(10);
    const open_file file(path);
    strings_request request = request_for(file, {0, 50}, {ascii}, 4);
    // With the 10 strings at 0, 5, ..., 45 and a most of 6, the list ends at the string at 25. The
    // listed_to of 30 is where the seventh string, left out of the list, begins.
    request.most_strings = 6;
    const strings_result r = find_strings(request);
    EXPECT_TRUE(r.limit_reached);
    EXPECT_FALSE(r.cancelled);
    ASSERT_EQ(r.strings.size(), 6u);
    EXPECT_EQ(r.strings.back(), (found_string{25, 4, ascii}));
    EXPECT_EQ(r.listed_to, 30);

    // Exactly as many strings as the most does not count as reaching the limit, so the whole
    // range, up to 50, is listed.
    request.most_strings = 10;
    const strings_result all = find_strings(request);
    EXPECT_FALSE(all.limit_reached);
    EXPECT_EQ(all.strings.size(), 10u);
    EXPECT_EQ(all.listed_to, 50);
}

TEST_F(StringsRun, StopsAtTheMostInTheOrderOfTheListAcrossKinds)
{
    // ASCII strings at 0, 5, ..., 45; UTF-16 "ab" at 51, 57, ...: with both kinds
    // and a limit of 12 the list ends at the second UTF-16 string.
    const std::string path = write_counted(10, 5);
    const open_file file(path);
    // The 50 bytes of ASCII and the extra zero end at 51; five 6-byte UTF-16 strings follow at 51,
    // 57, 63, 69 and 75, ending at 81. A least of 2 lets "ab" count.
    strings_request request = request_for(file, {0, 81}, {le, ascii}, 2);
    request.most_strings = 12;
    const strings_result r = find_strings(request);
    EXPECT_TRUE(r.limit_reached);
    ASSERT_EQ(r.strings.size(), 12u);
    EXPECT_EQ(r.strings[10], (found_string{51, 4, le}));
    EXPECT_EQ(r.strings[11], (found_string{57, 4, le}));
    // 63 is the offset of the third UTF-16 string, the first one left out.
    EXPECT_EQ(r.listed_to, 63);
}

TEST_F(StringsRun, BatchesMakeTheFinalListOrTheOnlyOne)
{
    const std::string path = dir.path("mixed.bin");
    test::write_file(path, mixed_bytes(5 * MiB, 4));
    const open_file file(path);
    for (const bool keep : {true, false}) {
        strings_request request = request_for(file, {0, 5 * MiB}, {cp1250, le, be}, 4);
        // Runs with and without keep: the batches must hold the same strings either way, and
        // r.strings only holds them when keep is set.
        request.keep = keep;
        request.most_strings = 100000;
        strings found;
        int calls = 0;
        const strings_result r = find_strings(request, {}, {}, [&](std::span<const found_string> listed) {
            ++calls;
            EXPECT_FALSE(listed.empty());
            found.insert(found.end(), listed.begin(), listed.end());
        });
        EXPECT_TRUE(r.limit_reached);
        // count holds the number listed even when keep leaves r.strings empty.
        EXPECT_EQ(r.count, 100000u);
        // The batches, joined together, must be exactly the naive strings before listed_to.
        EXPECT_EQ(found, naive_strings(test::read_whole_file(path), {0, r.listed_to}, {cp1250, le, be}, 4));
        EXPECT_EQ(r.strings, keep ? found : strings{}) << "keep " << keep;
        EXPECT_GE(calls, 2) << "keep " << keep;  // one after each read that listed strings
    }
}

TEST_F(StringsRun, CancelledFromTheProgressKeepsWhatWasListed)
{
    const std::string path = dir.path("mixed.bin");
    const bytes content = mixed_bytes(6 * MiB, 5);
    test::write_file(path, content);
    const open_file file(path);
    std::stop_source source;
    int calls = 0;
    const strings_result r = find_strings(request_for(file, {0, 6 * MiB}, {cp1250, le}, 4), source.get_token(),
                                          [&](std::int64_t, std::int64_t) {
                                              ++calls;
                                              source.request_stop();
                                          });
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.limit_reached);
    EXPECT_EQ(calls, 1);
    // The one read made before the stop was 2 MiB long.
    EXPECT_EQ(r.bytes_read, 2 * MiB);
    // A string that might run on past the read's end is not listed, so listed_to may stop short of
    // 2 MiB, but by no more than 1000 bytes here.
    EXPECT_GT(r.listed_to, 2 * MiB - 1000);
    EXPECT_LE(r.listed_to, 2 * MiB);
    strings expected = naive_strings(content, {0, 6 * MiB}, {cp1250, le}, 4);
    // Drops the naive strings that start at or after listed_to; the list must equal what remains.
    expected.erase(std::partition_point(expected.begin(), expected.end(),
                                        [&](const found_string& s) { return s.offset < r.listed_to; }),
                   expected.end());
    EXPECT_EQ(r.strings, expected);
}

TEST_F(StringsRun, CancelledBeforeItStartsReadsNothing)
{
    const std::string path = write_counted(10);
    const open_file file(path);
    std::stop_source source;
    // The stop is requested before the search begins, so nothing is read and nothing is listed.
    source.request_stop();
    const strings_result r = find_strings(request_for(file, {0, 50}, {ascii}, 4), source.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.strings.empty());
    EXPECT_EQ(r.bytes_read, 0);
}

TEST_F(StringsRun, AFileThatShrankIsAnError)
{
    const std::string path = write_counted(10);
    const open_file file(path);
    const std::optional<io_error> e = test::io_error_of([&] {
        (void)find_strings(request_for(file, {0, 80}, {ascii}, 4));
    });
    EXPECT_EQ(test::describe(e), "100 Read beyond end of file");
}

TEST_F(StringsRun, RefusesARequestThatAsksForNothingSound)
{
    const std::string path = write_counted(1);
    const open_file file(path);
    // Starts from a sound request each time and changes one field, which must make find_strings
    // throw std::invalid_argument.
    const auto refused = [&](auto change) {
        strings_request request = request_for(file, {0, 5}, {ascii}, 4);
        change(request);
        EXPECT_THROW((void)find_strings(request), std::invalid_argument);
    };
    refused([](strings_request& r) { r.range.first = -1; });
    refused([](strings_request& r) { r.range.length = -1; });
    refused([](strings_request& r) { r.kinds.clear(); });
    // A kind given twice is refused, like an empty list of kinds.
    refused([](strings_request& r) { r.kinds = {le, ascii, le}; });
    refused([](strings_request& r) { r.least_characters = 0; });
    refused([](strings_request& r) { r.most_strings = 0; });
    refused([](strings_request& r) { r.most_strings = largest_most_strings + 1; });
}

// ---- The text of a string ----------------------------------------------------------

std::array<char32_t, 256> test_page(char32_t at_8a)
{
    // Maps each byte to the character with the same number, except 0x8A.
    std::array<char32_t, 256> page{};
    for (std::size_t b = 0; b < page.size(); ++b)
        page[b] = static_cast<char32_t>(b);
    page[0x8A] = at_8a;
    return page;
}

const std::array<char32_t, 256> page_1250 = test_page(0x0160);  // Š
const std::array<char32_t, 256> page_1252 = test_page(0x0161);  // š, to tell the pages apart
// The test tables for the 1250 and 1252 pages, in that order.
const code_page_tables pages{page_1250, page_1252};

struct decode_row {
    const char* name;
    string_kind kind;
    bytes in;
    std::string expected;
};

void PrintTo(const decode_row& row, std::ostream* os)
{
    *os << row.name;
}

class DecodedStrings : public testing::TestWithParam<decode_row> {};

TEST_P(DecodedStrings, ShowEachCharacterOrTheReplacement)
{
    EXPECT_EQ(decode_string(GetParam().in, GetParam().kind, pages), GetParam().expected);
}

const std::vector<decode_row> decode_rows = {
    {"ascii", ascii, {'a', '\t', '~'}, "a\t~"},
    {"ascii_high_byte", ascii, {'a', 0x8A}, "a\xEF\xBF\xBD"},
    {"cp1250", cp1250, {'S', 0x8A}, "S\xC5\xA0"},
    {"cp1252", cp1252, {'S', 0x8A}, "S\xC5\xA1"},
    {"cp1250_control", cp1250, {'a', 0x0A, 0xAD}, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"utf16_le", le, {'A', 0, 0x09, 0x04, 0xAC, 0x20}, "A\xD0\x89\xE2\x82\xAC"},
    {"utf16_be", be, {0, 'A', 0x04, 0x09, 0x20, 0xAC}, "A\xD0\x89\xE2\x82\xAC"},
    {"utf16_odd_last_byte", le, {'A', 0, 'B'}, "A"},
    {"utf16_surrogate",
     le,
     {0x00, 0xD8, 'A', 0},
     "\xEF\xBF\xBD"
     "A"},
    {"empty", cp1250, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, DecodedStrings, testing::ValuesIn(decode_rows),
                         [](const testing::TestParamInfo<decode_row>& info) { return info.param.name; });

TEST_F(StringsInFiles, AStringsTextIsReadUpToTheMostCharacters)
{
    const std::string path = dir.path("text.bin");
    test::write_file(path, {0, 'h', 'e', 'l', 'l', 'o', 0, 'h', 0, 'i', 0, '!', 0});
    const open_file file(path);
    // Reads only the five bytes of the string at offset 1; no cut means the whole string fit.
    const string_text whole = read_string_text(file.fd(), {1, 5, cp1250}, pages);
    EXPECT_EQ(whole.text, "hello");
    EXPECT_FALSE(whole.cut);
    // A most of 3 characters stops at "hel" and marks the text as cut.
    const string_text cut = read_string_text(file.fd(), {1, 5, cp1250}, pages, 3);
    EXPECT_EQ(cut.text, "hel");
    EXPECT_TRUE(cut.cut);
    // The UTF-16 string at 7 holds 'h', 'i' and '!': 2 characters are cut, and 3 are the whole
    // string.
    const string_text wide = read_string_text(file.fd(), {7, 6, le}, pages, 2);
    EXPECT_EQ(wide.text, "hi");
    EXPECT_TRUE(wide.cut);
    EXPECT_FALSE(read_string_text(file.fd(), {7, 6, le}, pages, 3).cut);
    // A string from 10 to 18 ends past the 13-byte file, which is reported as a read beyond the
    // end.
    EXPECT_EQ(test::describe(test::io_error_of([&] {
                  (void)read_string_text(file.fd(), {10, 8, le}, pages);
              })),
              "100 Read beyond end of file");
}

}  // namespace
}  // namespace vantrel
