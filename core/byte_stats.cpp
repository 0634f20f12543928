/*
 * Counts byte values and derives from a histogram its entropy in bits per byte and a class: hole,
 * zeros, high entropy, text or low entropy. byte_counter keeps four tables that add() fills in
 * turn and histogram() sums. classify_data and summarize_bin both go through classify, which tests
 * the cases in a fixed order.
 */
#include "core/byte_stats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace vantrel {

namespace {

// Bytes 0x20 and up count as printable, minus the six listed, plus tab, newline and carriage
// return; the table is built at compile time.
constexpr std::array<bool, 256> printable_1250 = [] {
    std::array<bool, 256> table{};
    for (int b = 0x20; b < 0x100; ++b)
        table[b] = true;
    for (const int b : {0x7F, 0x81, 0x83, 0x88, 0x90, 0x98})
        table[b] = false;
    for (const int b : {'\t', '\n', '\r'})
        table[b] = true;
    return table;
}();

constexpr bool plain_ascii(int b)
{
    return (b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n' || b == '\r';
}

}  // namespace

void byte_counter::add(std::span<const std::uint8_t> bytes)
{
    const std::uint8_t* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Eight bytes loaded at once: the counters' stores cannot then make the
    // compiler load each byte again.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // memcpy reads the eight bytes whatever their alignment; their order in the word doesn't
        // matter, as histogram() sums all four tables.
        std::memcpy(&word, p + i, sizeof word);
        ++tables_[0][word & 0xFF];
        ++tables_[1][(word >> 8) & 0xFF];
        ++tables_[2][(word >> 16) & 0xFF];
        ++tables_[3][(word >> 24) & 0xFF];
        ++tables_[0][(word >> 32) & 0xFF];
        ++tables_[1][(word >> 40) & 0xFF];
        ++tables_[2][(word >> 48) & 0xFF];
        ++tables_[3][word >> 56];
    }
    // The last n % 8 bytes go one at a time, still spread over the tables.
    for (; i < n; ++i)
        ++tables_[i % 4][p[i]];
}

byte_histogram byte_counter::histogram() const
{
    byte_histogram sum{};
    for (std::size_t v = 0; v < sum.size(); ++v)
        sum[v] = tables_[0][v] + tables_[1][v] + tables_[2][v] + tables_[3][v];
    return sum;
}

byte_histogram count_bytes(std::span<const std::uint8_t> bytes)
{
    byte_counter counter;
    counter.add(bytes);
    return counter.histogram();
}

std::uint64_t total_of(const byte_histogram& counts)
{
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

double entropy_bits(const byte_histogram& counts)
{
    const std::uint64_t total = total_of(counts);
    if (total == 0)
        return 0;
    // -sum p log2 p = log2 n - (sum c log2 c) / n, with one division at the end.
    double weighted = 0;
    for (const std::uint64_t c : counts) {
        if (c > 0) {
            const auto x = static_cast<double>(c);
            weighted += x * std::log2(x);
        }
    }
    const auto n = static_cast<double>(total);
    // For counts {2, 2}: log2 4 - (2 + 2) / 4 = 1 bit; the max keeps rounding from giving a value
    // below 0.
    return std::max(0.0, std::log2(n) - weighted / n);
}

bool printable_in_1250(std::uint8_t byte)
{
    return printable_1250[byte];
}

namespace {

bin_class classify(const byte_histogram& data, std::uint64_t total, double bits)
{
    if (total == 0)
        return bin_class::hole;
    if (data[0] == total)
        return bin_class::zeros;
    if (total >= high_entropy_least_count) {
        const double needed =
            total >= high_entropy_full_count ? high_entropy_bits : high_entropy_bits / 8 * std::log2(total);
        if (bits >= needed)
            return bin_class::high_entropy;
    }
    std::uint64_t printable = 0;
    std::uint64_t ascii = 0;
    for (int b = 0; b < 256; ++b) {
        if (printable_1250[b])
            printable += data[b];
        if (plain_ascii(b))
            ascii += data[b];
    }
    const auto at_least = [total](std::uint64_t count, byte_share share) {
        // Tests count / total >= parts / of without division: with parts 9 and of 10, 1000 bytes
        // need at least 900.
        return count * share.of >= total * share.parts;
    };
    if (at_least(printable, text_least_printable) && at_least(ascii, text_least_ascii) && bits >= text_least_bits)
        return bin_class::text;
    return bin_class::low_entropy;
}

}  // namespace

bin_class classify_data(const byte_histogram& data)
{
    return classify(data, total_of(data), entropy_bits(data));
}

bin_summary summarize_bin(const byte_histogram& data, std::int64_t hole_bytes)
{
    const std::uint64_t total = total_of(data);
    const double bits = entropy_bits(data);
    // Entropy and total are computed once and shared with classify.
    return {classify(data, total, bits), static_cast<float>(bits), hole_bytes, static_cast<std::int64_t>(total)};
}

}  // namespace vantrel
