/*
 * Turns the bytes at the cursor into the inspector's texts. read_cursor_bytes fetches up to
 * cursor_reach bytes of the open file, value_text reads one value of a chosen kind and byte order
 * from them, and decode_utf8 with code_point_text names the character they start. Each number is
 * rebuilt by copying its bytes into an array, reversing the array when the wanted order is not the
 * machine's, and bit-casting it, so no unaligned load and no float arithmetic happens.
 */
#include "core/value_inspector.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

#include "core/byte_text.h"
#include "core/errors.h"

namespace vantrel {

namespace {

// read_as knows only these two orders, and float_text names floats by their IEEE bit fields, so
// any other machine is refused at compile time.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "values are read in one of the two plain byte orders");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "float and double must be IEEE 754 binary32 and binary64");

constexpr byte_order native_order = std::endian::native == std::endian::little ? byte_order::little : byte_order::big;

// The first sizeof(T) bytes, stored in `order`, as a T. The caller has checked the size.
template <typename T>
T read_as(std::span<const std::uint8_t> bytes, byte_order order)
{
    // Example: bytes 01 02 read as u16 give 0x0201 = 513 little-endian and 0x0102 = 258
    // big-endian; the array is reversed only when `order` differs from native_order.
    std::array<std::uint8_t, sizeof(T)> raw{};
    std::copy_n(bytes.begin(), raw.size(), raw.begin());
    if (order != native_order)
        std::ranges::reverse(raw);
    return std::bit_cast<T>(raw);
}

// Floats are told apart by their bits, not by arithmetic on them, so a signalling NaN
// is never quietened before it is named.
template <typename Float, typename Bits>
std::string float_text(Bits bits)
{
    // For float: 23 fraction bits, fraction_mask 0x007FFFFF, and exponent_mask 0x7F800000, which
    // is every bit but the sign and the fraction.
    constexpr int fraction_bits = std::numeric_limits<Float>::digits - 1;
    constexpr Bits fraction_mask = (Bits{1} << fraction_bits) - 1;
    constexpr Bits exponent_mask = (~Bits{0} >> 1) & ~fraction_mask;
    // The fraction's top bit marks a quiet NaN (IEEE 754-2008, as x86 and ARM do it).
    constexpr Bits quiet_bit = Bits{1} << (fraction_bits - 1);

    // An all-ones exponent is an infinity or a NaN, e.g. 0x7F800000 is "Inf", 0xFF800000 "-Inf",
    // 0x7FC00000 "NaN", and 0x7FA00000 "sNaN" (quiet bit 0x400000 clear).
    if ((bits & exponent_mask) == exponent_mask) {
        const std::string sign = (bits >> (sizeof(Bits) * 8 - 1)) != 0 ? "-" : "";
        if ((bits & fraction_mask) == 0)
            return sign + "Inf";
        return sign + ((bits & quiet_bit) != 0 ? "NaN" : "sNaN");
    }
    // The longest shortest form is "-2.2250738585072014e-308", 24 characters.
    std::array<char, 32> text{};
    // With no format given, to_chars writes the shortest text that reads back to the same value;
    // 32 characters hold the 24 of the longest.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), std::bit_cast<Float>(bits));
    return {text.data(), result.ptr};
}

utf8_char fault(utf8_fault why)
{
    return {why, 0, 0};
}

}  // namespace

std::optional<std::string> value_text(value_kind kind, byte_order order, std::span<const std::uint8_t> bytes)
{
    // This check comes before any read_as, which copies value_width(kind) bytes without looking at
    // the span's size.
    if (bytes.size() < value_width(kind))
        return std::nullopt;
    switch (kind) {
    case value_kind::i8: return std::to_string(read_as<std::int8_t>(bytes, order));
    case value_kind::u8: return std::to_string(read_as<std::uint8_t>(bytes, order));
    case value_kind::i16: return std::to_string(read_as<std::int16_t>(bytes, order));
    case value_kind::u16: return std::to_string(read_as<std::uint16_t>(bytes, order));
    case value_kind::i32: return std::to_string(read_as<std::int32_t>(bytes, order));
    case value_kind::u32: return std::to_string(read_as<std::uint32_t>(bytes, order));
    case value_kind::i64: return std::to_string(read_as<std::int64_t>(bytes, order));
    case value_kind::u64: return std::to_string(read_as<std::uint64_t>(bytes, order));
    case value_kind::f32: return float_text<float>(read_as<std::uint32_t>(bytes, order));
    case value_kind::f64: return float_text<double>(read_as<std::uint64_t>(bytes, order));
    }
    // Reached only for a value_kind outside the named ones.
    throw std::invalid_argument("Unknown value kind");
}

utf8_char decode_utf8(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return fault(utf8_fault::past_end);
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80)
        return {utf8_fault::none, lead, 1};
    if (lead < 0xC0)
        return fault(utf8_fault::continuation_byte);
    if (lead < 0xC2)
        return fault(utf8_fault::overlong);
    if (lead > 0xF4)
        return fault(utf8_fault::invalid_lead);

    // Leads C2..DF start 2 bytes, E0..EF 3, and F0..F4 4.
    const std::int32_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The lead keeps 7 - length bits of the code point; each continuation adds 6.
    char32_t code_point = lead & (0x7Fu >> length);
    // Example E2 82 AC: the lead keeps 0xE2 & 0x0F = 0x2, then 0x82, then 0x20AC, which passes
    // every check below as U+20AC.
    for (std::int32_t i = 1; i < length; ++i) {
        // Each byte present is checked before the end is reached, so a wrong continuation decides
        // the fault over past_end.
        if (static_cast<std::size_t>(i) >= bytes.size())
            return fault(utf8_fault::past_end);
        const std::uint8_t next = bytes[static_cast<std::size_t>(i)];
        if ((next & 0xC0) != 0x80)
            return fault(utf8_fault::bad_continuation);
        code_point = (code_point << 6) | (next & 0x3Fu);
    }

    // Indexed by length, the smallest code point that length may carry: E0 80 80 decodes to 0,
    // below 0x800, so it is overlong; F4 90 80 80 gives 0x110000, above_max.
    constexpr std::array<char32_t, 5> smallest_of_length = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < smallest_of_length[static_cast<std::size_t>(length)])
        return fault(utf8_fault::overlong);
    if (code_point >= 0xD800 && code_point <= 0xDFFF)
        return fault(utf8_fault::surrogate);
    if (code_point > 0x10FFFF)
        return fault(utf8_fault::above_max);
    return {utf8_fault::none, code_point, length};
}

std::string code_point_text(char32_t code_point)
{
    std::string digits;
    // Zeros pad up to four digits, and digits keep coming while bits remain: 0xE9 gives "00E9",
    // 0x1F600 "1F600", 0 "0000".
    for (char32_t rest = code_point; rest != 0 || digits.size() < 4; rest >>= 4)
        digits.insert(digits.begin(), hex_digit(static_cast<std::int32_t>(rest & 0xF)));
    return "U+" + digits;
}

inspected_bytes read_cursor_bytes(std::int64_t offset)
{
    inspected_bytes read;
    if (offset < 0 || offset >= podaci.file_size)
        return read;
    // Example: file_size 10 and offset 6 give promised 4; a read that returns 3 bytes sets
    // read_failed and keeps those 3.
    const std::int64_t promised = std::min<std::int64_t>(cursor_reach, podaci.file_size - offset);
    try {
        read.bytes.length = static_cast<std::int32_t>(read_open_file_at(offset, read.bytes.data));
    } catch (const io_error&) {
        // A thrown io_error counts as no bytes, so read_failed is set and the error stops here.
        read.bytes.length = 0;
    }
    read.read_failed = read.bytes.length < promised;
    return read;
}

}  // namespace vantrel
