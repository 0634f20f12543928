#include "core/typed_input.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "core/errors.h"

namespace vantrel {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool has_hex_prefix(std::string_view token)
{
    return token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
}

// `part` for a message; a long one cut (at a character boundary of UTF-8) so
// that the message stays readable.
std::string shortened(std::string_view part)
{
    constexpr std::size_t longest = 40;
    if (part.size() <= longest)
        return std::string(part);
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(part.substr(0, cut)) + "...";
}

std::string quoted(std::string_view part)
{
    // Appended, not "\"" + text: GCC 12 at -O3 warns falsely (-Wrestrict) of the
    // literal put before a string.
    std::string text(1, '"');
    text += shortened(part);
    text += '"';
    return text;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// A nibble of a hex pattern: its value and the bits of it that count (none for "?").
struct nibble {
    int value;
    int mask;
};

nibble nibble_of(char c)
{
    return c == '?' ? nibble{0, 0} : nibble{hex_value(c), 0xF};
}

// Appends the bytes of one token of a hex pattern, each a value and a mask.
void append_hex_token(std::string_view token, std::vector<std::uint8_t>& values, std::vector<std::uint8_t>& masks)
{
    std::string_view digits = token;
    if (has_hex_prefix(token)) {
        digits.remove_prefix(2);
        if (digits.empty())
            throw input_error("No hex digits after " + quoted(token));
    }
    bool wildcard = false;
    for (const char c : digits) {
        if (!is_hex_digit(c) && c != '?')
            throw input_error("Not a hex byte: " + quoted(token));
        wildcard = wildcard || c == '?';
    }
    if (token == "?")
        throw input_error("A lone \"?\" is half a byte: type \"??\" for any byte");
    if (digits.size() % 2 != 0) {
        throw input_error("Odd number of hex digits: " + quoted(token) +
                          (wildcard ? " (each byte takes two: \"??\" is any byte, \"4?\" or \"?F\" one nibble)"
                                    : " (each byte takes two)"));
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const nibble high = nibble_of(digits[i]);
        const nibble low = nibble_of(digits[i + 1]);
        values.push_back(static_cast<std::uint8_t>(high.value << 4 | low.value));
        masks.push_back(static_cast<std::uint8_t>(high.mask << 4 | low.mask));
    }
}

// The size of a file, for a message: "1000 bytes, offsets 0 to 999".
std::string size_text(std::int64_t file_size)
{
    if (file_size <= 0)
        return "0 bytes";
    if (file_size == 1)
        return "1 byte, offset 0";
    return std::to_string(file_size) + " bytes, offsets 0 to " + std::to_string(file_size - 1);
}

// `name` ("Offset", "First byte") followed by `what`, outside the file.
[[noreturn]] void outside(const char* name, const std::string& what, std::int64_t file_size)
{
    throw input_error(std::string(name) + " " + what + " is outside the file (" + size_text(file_size) + ")");
}

// What the messages call a number the user typed: "an offset", "Offset".
struct number_kind {
    const char* with_article;
    const char* capitalised;
};

constexpr number_kind offset_kind{"an offset", "Offset"};
constexpr number_kind length_kind{"a length", "Length"};

// A count of bytes: decimal digits, or hex digits after 0x. Nothing when it does
// not fit in 64 bits: no file reaches that far. `whole` is the text the user
// typed, for the message.
std::optional<std::uint64_t> parse_count(std::string_view number, std::string_view whole,
                                         const number_kind& kind = offset_kind)
{
    int base = 10;
    if (has_hex_prefix(number)) {
        number.remove_prefix(2);
        base = 16;
    }
    const auto digit_ok = [base](char c) { return base == 16 ? is_hex_digit(c) : (c >= '0' && c <= '9'); };
    bool all_digits = !number.empty();
    for (const char c : number)
        all_digits = all_digits && digit_ok(c);
    const std::string not_one = std::string("Not ") + kind.with_article + ": " + quoted(whole);
    if (!all_digits)
        throw input_error(not_one);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, base);
    if (error == std::errc::result_out_of_range)
        return std::nullopt;
    if (error != std::errc{} || end != number.data() + number.size())
        throw input_error(not_one);
    return value;
}

// A count for a message: in decimal, or as typed when it does not fit in 64 bits.
std::string count_text(const std::optional<std::uint64_t>& count, std::string_view number)
{
    return count ? std::to_string(*count) : shortened(number);
}

// The offset `text` names (see parse_offset); `name` starts the messages about it
// ("Offset", "First byte") and `blank` is the message for a text without one.
std::int64_t offset_in_file(std::string_view text, std::int64_t cursor, std::int64_t file_size, const char* name,
                            const char* blank)
{
    const std::string_view whole = trim_blanks(text);
    if (whole.empty())
        throw input_error(blank);
    const char sign = whole.front();
    if (sign != '+' && sign != '-') {
        const std::optional<std::uint64_t> offset = parse_count(whole, whole);
        if (!offset || file_size <= 0 || *offset >= static_cast<std::uint64_t>(file_size))
            outside(name, count_text(offset, whole), file_size);
        return static_cast<std::int64_t>(*offset);
    }
    // The distance may pass the largest offset while the sum stays in range:
    // "-9223372036854775808" from the cursor. The sum is taken exactly and
    // overflows only when it cannot be an offset at all.
    const std::string_view number = whole.substr(1);
    const std::optional<std::uint64_t> distance = parse_count(number, whole);
    std::int64_t offset = 0;
    const bool overflow = !distance || (sign == '+' ? __builtin_add_overflow(cursor, *distance, &offset)
                                                    : __builtin_sub_overflow(cursor, *distance, &offset));
    const std::string sum = std::to_string(cursor) + (sign == '+' ? " + " : " - ") + count_text(distance, number);
    if (overflow)
        outside(name, sum, file_size);
    if (offset < 0 || offset >= file_size)
        outside(name, std::to_string(offset) + " (" + sum + ")", file_size);
    return offset;
}

}  // namespace

byte_pattern parse_hex_pattern(std::string_view text)
{
    std::vector<std::uint8_t> values;
    std::vector<std::uint8_t> masks;
    std::size_t at = 0;
    while (at < text.size()) {
        if (is_blank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !is_blank(text[end]))
            ++end;
        append_hex_token(text.substr(at, end - at), values, masks);
        at = end;
    }
    if (values.empty())
        throw input_error("Nothing to find: type the bytes in hex, e.g. \"DE AD BE EF\"");
    check_pattern_length(values.size());
    return byte_pattern::masked(values, masks);
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::uint64_t> parse_byte_count(std::string_view number, bool is_length)
{
    return parse_count(number, number, is_length ? length_kind : offset_kind);
}

std::string quoted_input(std::string_view part)
{
    return quoted(part);
}

void check_pattern_length(std::size_t bytes)
{
    if (bytes > max_pattern_length)
        throw input_error("Too many bytes: " + std::to_string(bytes) + " (at most " +
                          std::to_string(max_pattern_length) + ")");
}

std::int64_t parse_offset(std::string_view text, std::int64_t cursor, std::int64_t file_size)
{
    return offset_in_file(text, cursor, file_size, "Offset",
                          "No offset given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\"");
}

byte_range parse_range(std::string_view from, std::string_view to_or_length, bool is_length, std::int64_t cursor,
                       std::int64_t file_size)
{
    const std::int64_t first =
        offset_in_file(from, cursor, file_size, "First byte",
                       "No first byte given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\"");
    if (!is_length) {
        const std::int64_t last =
            offset_in_file(to_or_length, cursor, file_size, "Last byte",
                           "No last byte given: type a byte offset, e.g. \"4096\", \"0x1000\" or \"+16\"");
        if (last < first)
            throw input_error("Last byte " + std::to_string(last) + " is before the first byte " +
                              std::to_string(first));
        return {first, last - first + 1};
    }
    const std::string_view whole = trim_blanks(to_or_length);
    if (whole.empty())
        throw input_error("No length given: type a number of bytes, e.g. \"256\" or \"0x100\"");
    const std::optional<std::uint64_t> length = parse_count(whole, whole, length_kind);
    if (length == 0)
        throw input_error("Length 0 selects nothing: type a number of bytes from 1");
    if (!length || *length > static_cast<std::uint64_t>(file_size - first))
        throw input_error("Length " + count_text(length, whole) + " from byte " + std::to_string(first) +
                          " runs past the end of the file (" + size_text(file_size) + ")");
    return {first, static_cast<std::int64_t>(*length)};
}

}  // namespace vantrel
