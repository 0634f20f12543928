#pragma once
// The texts the user types for "find" (a hex pattern), "go to" (an offset) and
// "select" (a range). A text that says nothing usable throws input_error, whose
// English message quotes the bad part, for the error box.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_pattern.h"
#include "core/byte_range.h"

namespace vantrel {

// The pattern of a hex text: tokens separated by spaces or tabs, each an even
// number of hex digits in either case, optionally after "0x" or "0X" ("DE AD be
// ef", "DEADBEEF", "0xDE 0xAD"). A "?" in place of a digit is any nibble there:
// "??" any byte, "4?" the bytes 40 to 4F, "?F" those ending in F ("4D 5A ?? ??
// 50 45"); without one the pattern is exact. At least one byte and at most
// max_pattern_length. A "?" never stands for half a byte alone: a lone "?" or a
// token of an odd count of digits and "?" is refused.
[[nodiscard]] byte_pattern parse_hex_pattern(std::string_view text);

// Refuses a pattern of `bytes` bytes when it is longer than max_pattern_length
// (byte_pattern.h): "Too many bytes: N (at most 65536)". Every find pattern,
// hex or text in any encoding, is checked with it before a byte_pattern is made.
void check_pattern_length(std::size_t bytes);

// The byte offset (the first byte is 0) that `text` names in a file of
// `file_size` bytes whose cursor is on byte `cursor`: decimal ("4096"), hex after
// "0x" or "0X" ("0x1000"), or, after "+" or "-", that many bytes after or before
// the cursor ("+16", "-0x10"). Spaces and tabs around it do not count. An offset
// outside the file is refused with a message that gives the file's size, however
// far outside it is (numbers past 64 bits included).
[[nodiscard]] std::int64_t parse_offset(std::string_view text, std::int64_t cursor, std::int64_t file_size);

// The range of a file of `file_size` bytes whose cursor is on byte `cursor` that
// "select" names: from the byte `from` names to the one `to_or_length` names,
// both included, or, when `is_length`, `to_or_length` bytes from `from`. Offsets
// are written as for parse_offset (relative ones counted from the cursor); a
// length in decimal or after "0x", without a sign. Refused: a byte outside the
// file, a last byte before the first, a length of 0 or one that runs past the end
// of the file, and text that is not such a number.
// `text` without the spaces and tabs around it.
[[nodiscard]] std::string_view trim_blanks(std::string_view text);

// A number of bytes written as the offsets above are, with nothing around it and
// no sign: decimal digits, or hex digits after "0x" or "0X". Nothing when it does
// not fit in 64 bits. Anything else throws input_error: "Not an offset: "x"", or
// "Not a length: "x"" when `is_length`.
[[nodiscard]] std::optional<std::uint64_t> parse_byte_count(std::string_view number, bool is_length = false);

// `part` of what the user typed in double quotes for a message, a long one cut
// after 40 bytes (at a character boundary of UTF-8) with "..." after it.
[[nodiscard]] std::string quoted_input(std::string_view part);

[[nodiscard]] byte_range parse_range(std::string_view from, std::string_view to_or_length, bool is_length,
                                     std::int64_t cursor, std::int64_t file_size);

}  // namespace vantrel
