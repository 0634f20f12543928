#pragma once
// The value inspector's arithmetic: the numbers and the UTF-8 character that start
// at the cursor's byte, and the few bytes of the file they are read from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "core/file_pages.h"

namespace vantrel {

enum class byte_order {
    little,
    big
};

enum class value_kind {
    i8,
    u8,
    i16,
    u16,
    i32,
    u32,
    i64,
    u64,
    f32,
    f64
};

// Every kind, in the order the inspector lists them.
inline constexpr std::array<value_kind, 10> all_value_kinds = {
    value_kind::i8,  value_kind::u8,  value_kind::i16, value_kind::u16, value_kind::i32,
    value_kind::u32, value_kind::i64, value_kind::u64, value_kind::f32, value_kind::f64,
};

// Bytes a value of `kind` takes in the file.
[[nodiscard]] constexpr std::size_t value_width(value_kind kind)
{
    switch (kind) {
    case value_kind::i8:
    case value_kind::u8: return 1;
    case value_kind::i16:
    case value_kind::u16: return 2;
    case value_kind::i32:
    case value_kind::u32:
    case value_kind::f32: return 4;
    case value_kind::i64:
    case value_kind::u64:
    case value_kind::f64: return 8;
    }
    throw std::invalid_argument("Unknown value kind");
}

// The value of `kind` in the first value_width(kind) bytes, read in `order`, as text;
// std::nullopt when `bytes` is shorter (the value would run past the end of the file).
// Integers: decimal, "-" before a negative one. Floats (IEEE 754 binary32 and binary64):
// the shortest text that reads back to the same value (std::to_chars: "0.1", "1e-45",
// "1e+06"), so denormals show as their number and negative zero as "-0". Infinities
// are "Inf" and "-Inf"; NaNs, whose payload is not shown, are "NaN" (quiet) or "sNaN"
// (signalling), with "-" when the sign bit is set.
[[nodiscard]] std::optional<std::string> value_text(value_kind kind, byte_order order,
                                                    std::span<const std::uint8_t> bytes);

// Why no character starts at a byte, following RFC 3629.
enum class utf8_fault {
    none,               // a well-formed character
    continuation_byte,  // 80..BF: the byte continues a character that started earlier
    invalid_lead,       // F5..FF: never in UTF-8
    overlong,           // C0, C1, or a longer form of a character that has a shorter one
    surrogate,          // U+D800..U+DFFF
    above_max,          // above U+10FFFF
    bad_continuation,   // a byte the sequence needs is not 80..BF
    past_end,           // the file ends before the sequence does
};

// The character that starts at bytes[0]: with fault none, its code point and its
// length in bytes (1 to 4); otherwise code_point and length are 0. An empty `bytes`
// is past_end. A sequence that runs past the end of `bytes` is past_end only when
// every byte it has is right so far; the first wrong byte decides otherwise.
struct utf8_char {
    utf8_fault fault = utf8_fault::none;
    char32_t code_point = 0;
    std::int32_t length = 0;
};

[[nodiscard]] utf8_char decode_utf8(std::span<const std::uint8_t> bytes);

// "U+" and at least four capital hexadecimal digits: "U+00E9", "U+1F600".
[[nodiscard]] std::string code_point_text(char32_t code_point);

// The most bytes any inspected value needs.
inline constexpr std::int32_t cursor_reach = 8;

// The file's bytes from the cursor's byte on, in file order: `length` of them (0 to
// cursor_reach) from data[0].
struct cursor_bytes {
    std::array<std::uint8_t, cursor_reach> data{};
    std::int32_t length = 0;

    [[nodiscard]] std::span<const std::uint8_t> view() const { return {data.data(), static_cast<std::size_t>(length)}; }
};

// The bytes the inspector shows values of: up to cursor_reach bytes of the open
// file from byte `offset` (from 0), fewer only where the file ends; none for an
// offset outside the file. One pread on the open file's page file
// (read_open_file_at), whichever page the bytes run into. When the file gives
// fewer than its measured size promises (it shrank), or the read fails,
// `read_failed` is set and the bytes it did give are kept: the inspector says so
// in its fields instead of raising an error box on a cursor move.
struct inspected_bytes {
    cursor_bytes bytes;
    bool read_failed = false;
};
[[nodiscard]] inspected_bytes read_cursor_bytes(std::int64_t offset);

}  // namespace vantrel
