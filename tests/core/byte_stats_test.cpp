/*
 * Checks the byte statistics against worked cases: entropy_bits on fixed histograms, count_bytes
 * and byte_counter against a plain tally, printable_in_1250 over all 256 byte values,
 * classify_data on built blocks, and summarize_bin with hole sizes. Small helpers build buffers
 * and histograms, and each table of rows feeds one parameterized suite whose PrintTo and name
 * lambda label every case. Histograms made by count_bytes flow into entropy_bits, classify_data
 * and summarize_bin, so a counting fault shows in every later suite.
 */
#include "core/byte_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bin_printers.h"
#include "test_files.h"

namespace vantrel {

namespace {

using bytes = std::vector<std::uint8_t>;

using test::random_bytes;

bytes text_bytes(const std::string& s)
{
    return bytes(s.begin(), s.end());
}

// `piece` repeated up to `n` bytes.
bytes repeated(const bytes& piece, std::size_t n)
{
    // The piece is cycled and its last copy is cut short, so repeated({'a','b'}, 95) gives 95
    // bytes: 48 of 'a' and 47 of 'b'.
    bytes out;
    while (out.size() < n)
        out.push_back(piece[out.size() % piece.size()]);
    return out;
}

// `count` bytes of each value from `from` to `to`, in order.
bytes each_value(int from, int to, int count)
{
    bytes out;
    // Both ends are included, so each_value(0x81, 0xFE, 2) gives 126 values twice, 252 bytes.
    for (int v = from; v <= to; ++v)
        out.insert(out.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(v));
    return out;
}

bytes joined(std::initializer_list<bytes> parts)
{
    bytes out;
    for (const bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The one-byte-at-a-time reference that count_bytes must match, whatever widths it reads with.
byte_histogram naive_count(const bytes& data)
{
    byte_histogram counts{};
    for (const std::uint8_t b : data)
        counts[b] += 1;
    return counts;
}

// ---- Entropy of known distributions ---------------------------------------------

struct entropy_row {
    const char* name;
    byte_histogram counts;
    double bits;
};

void PrintTo(const entropy_row& row, std::ostream* os)
{
    *os << row.name;
}

byte_histogram counts_of(std::initializer_list<std::pair<int, std::uint64_t>> values)
{
    byte_histogram counts{};
    for (const auto& [value, count] : values)
        counts[static_cast<std::size_t>(value)] = count;
    return counts;
}

byte_histogram uniform_counts(std::uint64_t each)
{
    // Declared without braces, so its counters start unset; fill gives all 256 the same count, an
    // 8-bit distribution.
    byte_histogram counts;
    counts.fill(each);
    return counts;
}

// Worked values: 3:1 gives -(0.75·log2 0.75 + 0.25·log2 0.25) ≈ 0.8113, and counts 4, 2, 1, 1 of 8
// give 0.5·1 + 0.25·2 + 2·0.125·3 = 1.75. The last row's counts are 256 times 2,147,483,647 each,
// so they and their total lie far beyond 32 bits, yet the ratio is still one half per value. The
// empty histogram is expected to give 0.0, not a division by its zero total.
const std::vector<entropy_row> entropy_rows = {
    {"no_bytes", {}, 0.0},
    {"one_value", counts_of({{'A', 1000}}), 0.0},
    {"one_byte", counts_of({{0xFF, 1}}), 0.0},
    {"uniform", uniform_counts(4), 8.0},
    {"uniform_once", uniform_counts(1), 8.0},
    {"two_values_equally", counts_of({{0x00, 500}, {0xFF, 500}}), 1.0},
    {"three_to_one", counts_of({{'a', 3}, {'b', 1}}), 0.8112781244591328},
    {"halves_quarters_eighths", counts_of({{1, 4}, {2, 2}, {3, 1}, {4, 1}}), 1.75},
    // Two values, each as often as a file of 2,147,483,647 pages has bytes.
    {"two_values_huge_counts", counts_of({{0x10, 549755813632}, {0x20, 549755813632}}), 1.0},
};

class Entropy : public testing::TestWithParam<entropy_row> {};

TEST_P(Entropy, InBitsPerByte)
{
    // A tolerance of 1e-12 lets the sums of logarithms differ in their last bits but catches any
    // wrong term.
    EXPECT_NEAR(entropy_bits(GetParam().counts), GetParam().bits, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Distributions, Entropy, testing::ValuesIn(entropy_rows),
                         [](const testing::TestParamInfo<entropy_row>& info) { return info.param.name; });

// ---- The histogram against a plain count ------------------------------------------

struct span_row {
    std::size_t offset;  // into the buffer, to start off the words' alignment
    std::size_t length;
};

void PrintTo(const span_row& row, std::ostream* os)
{
    *os << row.length << " bytes at " << row.offset;
}

std::vector<span_row> span_rows()
{
    std::vector<span_row> rows;
    // Offsets 1, 3 and 7 put the span's start off 8-byte boundaries, and lengths around 8 and 16
    // hit the edges where a whole word ends and single bytes remain.
    for (const std::size_t offset : {0, 1, 3, 7})
        for (const std::size_t length : {0, 1, 3, 7, 8, 9, 15, 16, 17, 255, 4099})
            rows.push_back({offset, length});
    return rows;
}

class CountBytes : public testing::TestWithParam<span_row> {};

TEST_P(CountBytes, EqualsAPlainCount)
{
    // 8 + 4099 bytes is enough for the largest offset, 7, plus the largest length, 4099.
    const bytes buffer = random_bytes(8 + 4099, 0x5EED);
    const bytes part(buffer.begin() + static_cast<std::ptrdiff_t>(GetParam().offset),
                     buffer.begin() + static_cast<std::ptrdiff_t>(GetParam().offset + GetParam().length));
    // The view points into the buffer at the offset, so count_bytes sees unaligned memory, while
    // part is a copy holding the same bytes.
    const std::span<const std::uint8_t> view(buffer.data() + GetParam().offset, GetParam().length);
    EXPECT_EQ(count_bytes(view), naive_count(part));
    // The counters must sum to the span's length, so no byte is dropped or counted twice.
    EXPECT_EQ(total_of(count_bytes(view)), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Spans, CountBytes, testing::ValuesIn(span_rows()),
                         [](const testing::TestParamInfo<span_row>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "at3_length4099" rather than the printed form.
                             return "at" + std::to_string(info.param.offset) + "_length" +
                                    std::to_string(info.param.length);
                         });

TEST(ByteCounter, RunsOfOneValueLandInOneCounter)
{
    // 1001 and 13 are not multiples of 8, so a run has a tail left after the whole words.
    EXPECT_EQ(count_bytes(bytes(1001, 0xAB)), counts_of({{0xAB, 1001}}));
    EXPECT_EQ(count_bytes(bytes(13, 0x00)), counts_of({{0x00, 13}}));
}

TEST(ByteCounter, AddsSpansAndZerosUntilCleared)
{
    byte_counter counter;
    const bytes first = random_bytes(1000, 1);
    const bytes second = random_bytes(333, 2);
    counter.add(first);
    counter.add(second);
    // add_zeros adds 5000 to counter 0 without any buffer, as the expected histogram shows.
    counter.add_zeros(5000);
    byte_histogram expected = naive_count(joined({first, second}));
    expected[0] += 5000;
    EXPECT_EQ(counter.histogram(), expected);

    // After clear every counter is zero, and later adds count from there, not on top of the
    // earlier 6333 bytes.
    counter.clear();
    EXPECT_EQ(counter.histogram(), byte_histogram{});
    counter.add(text_bytes("aab"));
    EXPECT_EQ(counter.histogram(), counts_of({{'a', 2}, {'b', 1}}));
}

// ---- Which bytes are printable in code page 1250 ------------------------------------

struct byte_range {
    int first;
    int last;
    bool printable;
};

// The ranges run in order and touch end to end, so each byte falls in exactly one row.
const std::vector<byte_range> printable_ranges = {
    {0x00, 0x08, false}, {0x09, 0x0A, true},  {0x0B, 0x0C, false}, {0x0D, 0x0D, true},  {0x0E, 0x1F, false},
    {0x20, 0x7E, true},  {0x7F, 0x7F, false}, {0x80, 0x80, true},  {0x81, 0x81, false}, {0x82, 0x82, true},
    {0x83, 0x83, false}, {0x84, 0x87, true},  {0x88, 0x88, false}, {0x89, 0x8F, true},  {0x90, 0x90, false},
    {0x91, 0x97, true},  {0x98, 0x98, false}, {0x99, 0xFF, true},
};

TEST(PrintableIn1250, EveryByteByItsRange)
{
    int checked = 0;
    for (const byte_range& r : printable_ranges) {
        for (int b = r.first; b <= r.last; ++b, ++checked)
            EXPECT_EQ(printable_in_1250(static_cast<std::uint8_t>(b)), r.printable) << "byte " << b;
    }
    // The count catches a gap or overlap if the table is edited.
    EXPECT_EQ(checked, 256) << "the ranges above must cover every byte once";
}

// ---- The classes of made-up blocks --------------------------------------------------

struct class_row {
    const char* name;
    bytes data;
    bin_class expected;
};

void PrintTo(const class_row& row, std::ostream* os)
{
    *os << row.name;
}

// "Příliš žluťoučký kůň úpěl ďábelské ódy." and "Zażółć gęślą jaźń, pchnąć w tę
// łódź jeża." in code page 1250 (pangrams: a letter above 0x7F in every three
// bytes or so), and "Soubor se otevře jen pro čtení a zobrazí se po stránkách po
// 256 bajtech." in UTF-8.
const bytes czech_1250 = text_bytes("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 "
                                    "\xF3\x64y.\r\n");
const bytes polish_1250 = text_bytes("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1, pchn\xB9\xE6 w t\xEA \xB3\xF3\x64\x9F "
                                     "je\xBF\x61.\n");
const bytes czech_utf8 = text_bytes("Soubor se otev\xC5\x99\x65 jen pro \xC4\x8Dten\xC3\xAD a zobraz\xC3\xAD se po "
                                    "str\xC3\xA1nk\xC3\xA1\x63h po 256 bajtech.\n");
const bytes english = text_bytes("The map colours each bin of the file by what its bytes are.\n"
                                 "\tA tab, a line feed and a carriage return count as text.\r\n");

// Short rows show the thresholds: 128 values once have entropy 7, above 7/8 of log2 128 = 6.125;
// 32 values twice give 5 bits, under 7/8 of log2 64 = 5.25. For 63 values once, entropy equals
// log2 63 ≈ 5.98, the full log2 of their count, so the low class here comes from the count of 63.
// Just under 7 bits: 4/256 gives 1/64·6 = 0.09375 and 126 values at 2/256 give 126/128·7 =
// 6.890625, for 6.984375. The percentage rows are 100 bytes each: 0x82 is printable, so 94 letters
// plus six 0x82 are all printable, while 0x81 and 0x7F are not. 0xE8 is printable but not ASCII,
// so half_ascii is 50 % ASCII and under_half_ascii 49 %. Spaces and 'a','a','a','b' are printable
// but fall below 1 bit per byte; UTF-16 text is half zeros, which are not printable.
const std::vector<class_row> class_rows = {
    {"zeros", bytes(65536, 0), bin_class::zeros},
    {"one_zero", bytes(1, 0), bin_class::zeros},
    {"zeros_but_one_byte", joined({bytes(65535, 0), bytes{1}}), bin_class::low_entropy},
    {"ascii_text", repeated(english, 4096), bin_class::text},
    {"czech_1250", repeated(czech_1250, 4096), bin_class::text},
    {"polish_1250", repeated(polish_1250, 4096), bin_class::text},
    {"czech_utf8", repeated(czech_utf8, 4096), bin_class::text},
    {"short_ascii_text", text_bytes("Hello, world.\n"), bin_class::text},
    {"random_64_kib", random_bytes(65536, 7), bin_class::high_entropy},
    {"random_4_kib", random_bytes(4096, 8), bin_class::high_entropy},
    {"random_256", random_bytes(256, 9), bin_class::high_entropy},
    {"random_100", random_bytes(100, 10), bin_class::high_entropy},
    // Too few to tell random from not: 32 random bytes are not text either.
    {"random_32", random_bytes(32, 11), bin_class::low_entropy},
    {"run_of_four_values", repeated({0x00, 0x01, 0x02, 0xFF}, 65536), bin_class::low_entropy},
    {"utf16_text", repeated({'t', 0, 'e', 0, 'x', 0, 't', 0}, 4096), bin_class::low_entropy},
    {"spaces", bytes(65536, ' '), bin_class::low_entropy},
    // High entropy at 256 bytes or more: 7.0 bits and above.
    {"every_value_once", each_value(0x00, 0xFF, 1), bin_class::high_entropy},
    {"128_values_twice_7_bits", each_value(0x80, 0xFF, 2), bin_class::high_entropy},
    {"just_under_7_bits",  // 6.984375 bits: 0x80 four times, 0x81-0xFE twice
     joined({each_value(0x80, 0x80, 4), each_value(0x81, 0xFE, 2)}),
     bin_class::low_entropy},
    // Fewer bytes need 7/8 of log2 of their count.
    {"128_values_once_7_bits", each_value(0x80, 0xFF, 1), bin_class::high_entropy},
    {"64_values_once_6_bits", each_value(0xC0, 0xFF, 1), bin_class::high_entropy},
    {"32_values_twice_5_bits", each_value(0xC0, 0xDF, 2), bin_class::low_entropy},
    {"63_values_once_too_few", each_value(0xC0, 0xFE, 1), bin_class::low_entropy},
    // Text: 95 % printable in 1250 (0x81 is not, 0x82 is) ...
    {"95_percent_printable", joined({repeated({'a', 'b'}, 95), bytes(5, 0x81)}), bin_class::text},
    {"94_percent_printable", joined({repeated({'a', 'b'}, 94), bytes(6, 0x81)}), bin_class::low_entropy},
    {"94_percent_ascii_and_1250", joined({repeated({'a', 'b'}, 94), bytes(6, 0x82)}), bin_class::text},
    {"94_percent_with_delete", joined({repeated({'a', 'b'}, 94), bytes(6, 0x7F)}), bin_class::low_entropy},
    // ... half of it ASCII ...
    {"half_ascii", joined({repeated({'a', 'b'}, 50), bytes(50, 0xE8)}), bin_class::text},
    {"under_half_ascii", joined({repeated({'a', 'b'}, 49), bytes(51, 0xE8)}), bin_class::low_entropy},
    // ... and 1 bit per byte.
    {"two_letters_1_bit", repeated({'a', 'b'}, 100), bin_class::text},
    {"three_to_one_letters", repeated({'a', 'a', 'a', 'b'}, 100), bin_class::low_entropy},
};

class Classify : public testing::TestWithParam<class_row> {};

TEST_P(Classify, MadeUpBlocks)
{
    // On failure the block's entropy is printed, to see how near a threshold it lay.
    EXPECT_EQ(classify_data(count_bytes(GetParam().data)), GetParam().expected)
        << entropy_bits(count_bytes(GetParam().data)) << " bits per byte";
}

INSTANTIATE_TEST_SUITE_P(Blocks, Classify, testing::ValuesIn(class_rows),
                         [](const testing::TestParamInfo<class_row>& info) { return info.param.name; });

// ---- A bin's summary, holes and all --------------------------------------------------

struct summary_row {
    const char* name;
    bytes data;
    std::int64_t hole_bytes;
    bin_summary expected;
};

void PrintTo(const summary_row& row, std::ostream* os)
{
    *os << row.name;
}

// In each row the summary's last two values are the hole size and the data length, and the float
// is the data's entropy. The large hole plus 256 data bytes make 104,857,600 bytes, yet the class
// stays high entropy because it is taken from the data alone. With no data at all the class is
// hole and the entropy 0.
const std::vector<summary_row> summary_rows = {
    {"all_hole", {}, 4096, {bin_class::hole, 0.0F, 4096, 0}},
    {"data_only", each_value(0, 255, 1), 0, {bin_class::high_entropy, 8.0F, 0, 256}},
    // The class is that of the data, however much hole is beside it.
    {"random_in_a_large_hole", each_value(0, 255, 1), 104857344, {bin_class::high_entropy, 8.0F, 104857344, 256}},
    {"text_beside_a_hole", repeated({'a', 'b'}, 100), 100, {bin_class::text, 1.0F, 100, 100}},
    {"zeros_beside_a_hole", bytes(10, 0), 90, {bin_class::zeros, 0.0F, 90, 10}},
};

class Summary : public testing::TestWithParam<summary_row> {};

TEST_P(Summary, OfTheDataWithTheHoleBeside)
{
    // The histogram covers only the data, and the hole is passed beside it as a count, never as
    // zero bytes.
    EXPECT_EQ(summarize_bin(count_bytes(GetParam().data), GetParam().hole_bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Bins, Summary, testing::ValuesIn(summary_rows),
                         [](const testing::TestParamInfo<summary_row>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
