#pragma once
// The texts the user types for "find" (a hex pattern) and "go to" (an offset). A
// text that says nothing usable throws input_error, whose English message quotes
// the bad part, for the error box.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// The bytes of a hex pattern: tokens separated by spaces or tabs, each an even
// number of hex digits in either case, optionally after "0x" or "0X" ("DE AD be
// ef", "DEADBEEF", "0xDE 0xAD"). At least one byte and at most
// max_pattern_length.
[[nodiscard]] std::vector<std::uint8_t> parse_hex_pattern(std::string_view text);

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

}  // namespace vantrel
