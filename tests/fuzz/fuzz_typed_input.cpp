// Fuzzes the texts a user types: a hex pattern to find (with "?" for a nibble
// that may be anything), and an offset to go to with a cursor and a file size of
// any value. Each is checked against a plain reading of the same rules: a text is
// accepted exactly when that reading accepts it, with the same bytes and masks or
// offset; an accepted pattern has 1 to 65,536 bytes and an accepted offset lies
// inside the file. Anything else must be an input_error, never a crash or another
// exception.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/typed_input.h"

using namespace vantrel;

namespace {

__extension__ using wide = __int128;

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

int digit_value(char c, int base)
{
    int v = 99;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

bool hex_prefixed(std::string_view s)
{
    return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

// A byte of a hex pattern: its value in the bits that count, and those bits.
struct masked_byte {
    std::uint8_t value;
    std::uint8_t mask;
    friend bool operator==(const masked_byte&, const masked_byte&) = default;
};

// A hex digit's value and bits, "?" none of them; nothing for another character.
std::optional<masked_byte> plain_nibble(char c)
{
    if (c == '?')
        return masked_byte{0, 0};
    const int v = digit_value(c, 16);
    if (v < 0)
        return std::nullopt;
    return masked_byte{static_cast<std::uint8_t>(v), 0xF};
}

// The bytes of a hex pattern, or nothing when the text is not one (the length
// limit aside).
std::optional<std::vector<masked_byte>> plain_hex(std::string_view text)
{
    std::vector<masked_byte> out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (blank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        std::string_view token = text.substr(at, end - at);
        if (hex_prefixed(token))
            token.remove_prefix(2);
        if (token.empty() || token.size() % 2 != 0)
            return std::nullopt;
        for (std::size_t i = 0; i < token.size(); i += 2) {
            const std::optional<masked_byte> high = plain_nibble(token[i]);
            const std::optional<masked_byte> low = plain_nibble(token[i + 1]);
            if (!high || !low)
                return std::nullopt;
            out.push_back({static_cast<std::uint8_t>(high->value << 4 | low->value),
                           static_cast<std::uint8_t>(high->mask << 4 | low->mask)});
        }
        at = end;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// The bytes of a parsed pattern: one unit of one byte each, its mask empty when
// every bit counts.
std::vector<masked_byte> parsed_bytes(const byte_pattern& pattern)
{
    std::vector<masked_byte> out;
    for (const pattern_unit& unit : pattern.units()) {
        if (unit.alternatives.size() != 1 || unit.alternatives.front().size() != 1 || unit.mask.size() > 1)
            std::abort();
        out.push_back({unit.alternatives.front().front(), unit.mask.empty() ? std::uint8_t{0xFF} : unit.mask.front()});
    }
    return out;
}

// The offset a text names, or nothing when it is not an offset's text. Numbers
// are held to 2^100, far past any offset, so that the sum stays exact.
std::optional<wide> plain_offset(std::string_view text, std::int64_t cursor)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    const char sign = text.front();
    if (sign == '+' || sign == '-')
        text.remove_prefix(1);
    int base = 10;
    if (hex_prefixed(text)) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return std::nullopt;
    constexpr wide ceiling = wide{1} << 100;
    wide value = 0;
    for (const char c : text) {
        const int d = digit_value(c, base);
        if (d < 0)
            return std::nullopt;
        value = value >= ceiling ? ceiling : value * base + d;
    }
    if (sign == '+')
        return wide{cursor} + value;
    if (sign == '-')
        return wide{cursor} - value;
    return value;
}

std::uint64_t take(const std::uint8_t*& data, std::size_t& size, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes && size > 0; ++i, ++data, --size)
        value = (value << 8) | *data;
    return value;
}

void check_hex(std::string_view text)
{
    const std::optional<std::vector<masked_byte>> want = plain_hex(text);
    try {
        const std::vector<masked_byte> got = parsed_bytes(parse_hex_pattern(text));
        if (!want || got != *want || got.empty() || got.size() > 65536)
            std::abort();
    } catch (const input_error&) {
        if (want && want->size() <= 65536)
            std::abort();
    }
}

void check_offset(std::string_view text, std::int64_t cursor, std::int64_t file_size)
{
    const std::optional<wide> want = plain_offset(text, cursor);
    const bool inside = want && *want >= 0 && *want < file_size;
    try {
        const std::int64_t got = parse_offset(text, cursor, file_size);
        if (!inside || got != *want || got < 0 || got >= file_size)
            std::abort();
    } catch (const input_error& e) {
        if (inside)
            std::abort();
        // A number outside the file says so, whatever its size; a text that is not
        // a number says that (and may quote any words).
        const std::string_view message = e.what();
        const bool says_outside =
            message.starts_with("Offset ") && message.find(" is outside the file (") != std::string_view::npos;
        if (says_outside != want.has_value())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the parser; an offset takes a cursor and a file size
    // (any value, small ones likely) before its text.
    const std::uint64_t pick = take(data, size, 1);
    if (pick % 2 == 0) {
        check_hex(std::string_view(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    const std::uint64_t raw_cursor = take(data, size, 8);
    const std::uint64_t raw_size = take(data, size, 8);
    const auto cursor = static_cast<std::int64_t>(pick & 2 ? raw_cursor % 4096 : raw_cursor);
    const auto file_size = static_cast<std::int64_t>((pick & 4 ? raw_size % 4096 : raw_size) & INT64_MAX);
    check_offset(std::string_view(reinterpret_cast<const char*>(data), size), cursor, file_size);
    return 0;
}
