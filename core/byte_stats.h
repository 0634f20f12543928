#pragma once
// What the file map and the histogram pane say about a run of bytes: how often
// each of the 256 values occurs, the entropy that gives, and the one word the map
// colours a bin with (a hole, zeros, text, low or high entropy).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantrel {

// How many times each byte value occurs, indexed by the value.
using byte_histogram = std::array<std::uint64_t, 256>;

// Counts byte values over as many spans as it is given. Four tables take turns
// byte by byte and are summed only when the histogram is asked for: an increment
// then rarely waits for the one before it on the same counter, which is what
// bounds a single table's speed on runs of one value.
class byte_counter {
public:
    // Adds each byte of `bytes` to its counter.
    void add(std::span<const std::uint8_t> bytes);
    // Adds `count` (>= 0) zero bytes without looking at any: a hole's.
    void add_zeros(std::uint64_t count) { tables_[0][0] += count; }
    // The counts so far, the four tables summed.
    [[nodiscard]] byte_histogram histogram() const;
    // Back to no bytes counted.
    void clear() { tables_ = {}; }

private:
    std::array<byte_histogram, 4> tables_{};
};

// The histogram of `bytes` alone.
[[nodiscard]] byte_histogram count_bytes(std::span<const std::uint8_t> bytes);

// The bytes a histogram counts (the sum of its counters).
[[nodiscard]] std::uint64_t total_of(const byte_histogram& counts);

// Shannon entropy of the distribution the counts give, in bits per byte:
// -sum p log2 p over the values that occur, p = count / total. From 0 (one value,
// or no bytes at all) to 8 (every value equally often).
[[nodiscard]] double entropy_bits(const byte_histogram& counts);

// Whether `byte` belongs in text read in code page 1250: every byte but the
// control codes 0x00-0x1F (tab, LF and CR excepted), 0x7F, and the five bytes the
// code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98). A class of bytes, not
// a decoding: which letter a byte is does not matter here.
[[nodiscard]] bool printable_in_1250(std::uint8_t byte);

// What a bin of the map holds, in the order it is decided.
enum class bin_class : std::uint8_t {
    hole,          // no data at all: the bin lies in holes of a sparse file
    zeros,         // every data byte is 0
    high_entropy,  // near-random bytes: compressed or encrypted data
    text,          // mostly printable text in code page 1250 (or plain ASCII, or UTF-8 in a Latin script)
    low_entropy    // the rest: structured or repetitive binary data (code, tables, padding)
};

// The thresholds summarize_bin decides by, measured on real data (text and source
// code, an x86-64 program, gzip, xz, PNG and JPEG files, /dev/urandom) in blocks
// of 256 bytes to 64 KiB:
//
// - Random and compressed bytes come near 8 bits per byte over 64 KiB, and to
//   about 7.2 over 256 bytes, 7.05 at the least (the fewer the bytes, the fewer
//   values occur); machine code stays under 6.3, text under 5.1. So a count of
//   256 bytes or more is high entropy from 7.0 bits. A smaller count n cannot show more than log2(n) bits,
//   so it needs 7/8 of that: 5.25 bits for 64 bytes, where random bytes still
//   show 5.5 and text under 4.9. Under 64 bytes text can look as varied as random
//   bytes, so so few are never called high entropy.
// - Entropy decides before the byte classes: random bytes are printable in 1250
//   86 % of the time. Text then needs at least 95 % of its bytes printable in 1250,
//   at least half plain ASCII (0x20-0x7E, tab, LF, CR: random bytes give 38 %,
//   Czech or Polish text in 1250 about 90 %, and even the pangrams of Czech,
//   Polish and Hungarian, the densest in letters above 0x7F, 62 %), and at least
//   1 bit per byte: a run of spaces or of one separator is padding, low entropy.
inline constexpr double high_entropy_bits = 7.0;
inline constexpr std::uint64_t high_entropy_full_count = 256;
inline constexpr std::uint64_t high_entropy_least_count = 64;
// A share of the data bytes, kept as a fraction so that the edge is exact.
struct byte_share {
    std::uint64_t parts;
    std::uint64_t of;
};
inline constexpr byte_share text_least_printable{19, 20};
inline constexpr byte_share text_least_ascii{1, 2};
inline constexpr double text_least_bits = 1.0;

// What the map keeps of one bin once its bytes are counted.
struct bin_summary {
    bin_class kind = bin_class::hole;
    // Entropy of the data bytes counted, in bits per byte (0 when there are none).
    float bits_per_byte = 0;
    // Of the bin's bytes, those in holes (known without reading them).
    std::int64_t hole_bytes = 0;
    // The data bytes the class and the entropy come from: all of the bin's data
    // once refined, a sample of it in the first picture.
    std::int64_t data_counted = 0;
    friend bool operator==(const bin_summary&, const bin_summary&) = default;
};

// The summary of a bin from the counts of its data bytes (holes not among them)
// and the bytes of the bin that lie in holes. A bin with data takes the class of
// its data, however much of it is hole: a little data in a large hole (a sparse
// file's header) stays visible on the map, and hole_bytes tells how much of the bin
// it fills. Only a bin with no data counted is a hole.
[[nodiscard]] bin_summary summarize_bin(const byte_histogram& data, std::int64_t hole_bytes);

// The class alone, by the thresholds above, of data bytes with these counts.
[[nodiscard]] bin_class classify_data(const byte_histogram& data);

}  // namespace vantrel
