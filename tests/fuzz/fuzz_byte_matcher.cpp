// Fuzzes the in-memory matcher against a naive search: a pattern of fuzzed units
// (each of one to four bytes, with up to four alternatives, and a hex mask's bits
// over them when asked) over a fuzzed buffer, looked for from the first start and
// from the last, at a fuzzed offset into the buffer. Bytes may be drawn from a
// three-letter alphabet so that near matches, and matches, are common.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/byte_matcher.h"
#include "tests/common/naive_match.h"

using namespace vantrel;

namespace {

std::uint8_t take(const std::uint8_t*& data, std::size_t& size)
{
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t shape = take(data, size);
    // Bit 0: every byte (pattern and buffer) becomes one of "a", "b", "c".
    const auto byte = [&](std::uint8_t b) { return shape & 1 ? static_cast<std::uint8_t>('a' + b % 3) : b; };
    // Bit 1: each unit has a mask, each of its bytes "??", "4?", "?F", all bits or
    // any bits.
    const auto mask_byte = [](std::uint8_t b) -> std::uint8_t {
        constexpr std::uint8_t common[] = {0x00, 0xF0, 0x0F, 0xFF};
        return b % 5 < 4 ? common[b % 5] : static_cast<std::uint8_t>(b * 37);
    };

    // 1 to 32 units, each of 1 to 4 bytes with 1 to 4 alternatives.
    const std::size_t unit_count = 1 + take(data, size) % 32;
    std::vector<pattern_unit> units;
    for (std::size_t u = 0; u < unit_count; ++u) {
        const std::uint8_t form = take(data, size);
        const std::size_t length = 1 + form % 4;
        const std::size_t alternatives = 1 + form / 4 % 4;
        pattern_unit unit;
        for (std::size_t a = 0; a < alternatives; ++a) {
            std::vector<std::uint8_t> bytes;
            for (std::size_t k = 0; k < length; ++k)
                bytes.push_back(byte(take(data, size)));
            unit.alternatives.push_back(std::move(bytes));
        }
        for (std::size_t k = 0; shape & 2 && k < length; ++k)
            unit.mask.push_back(mask_byte(take(data, size)));
        units.push_back(std::move(unit));
    }
    const byte_pattern pattern(std::move(units));
    const byte_matcher matcher(pattern);

    // The buffer from an offset of 0 to 15, so that its blocks of starts fall
    // differently against the memory's alignment.
    const std::size_t offset = take(data, size) % 16;
    std::vector<std::uint8_t> storage(offset);
    for (std::size_t i = 0; i < size; ++i)
        storage.push_back(byte(data[i]));
    const std::span<const std::uint8_t> buffer = std::span<const std::uint8_t>(storage).subspan(offset);

    std::size_t first = byte_matcher::npos;
    std::size_t last = byte_matcher::npos;
    for (std::size_t i = 0; i + pattern.length() <= buffer.size(); ++i) {
        if (test::naive_match_at(pattern, buffer.data() + i)) {
            if (first == byte_matcher::npos)
                first = i;
            last = i;
        }
    }
    if (matcher.find_first(buffer) != first || matcher.find_last(buffer) != last)
        std::abort();
    return 0;
}
