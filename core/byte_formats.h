#pragma once
// The text forms a copy of bytes takes: hex, a C array, a Python bytes literal,
// base64, and the bytes read as text (a single-byte code page, or UTF-8). Each is
// a pure function of the bytes, giving UTF-8, written in one pass with table
// look-ups. Reading the bytes of a selection is read_range (byte_range.h).
//
// Each form comes twice: as a std::string, and written into space its caller
// gives (text_space), so that a caller that keeps the text in a buffer of its own
// (the window's clipboard) has it written there, not copied there.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vantrel {

// Where a formatter writes its text. Called once, with the most bytes the text
// can take (a bound of the form and the bytes' count), it returns at least that
// many chars; the formatter writes the text from their start, may use the rest
// as scratch, and returns the text's length, to which the caller cuts them. A
// span shorter than asked for throws std::invalid_argument.
using text_space = std::function<std::span<char>(std::size_t most)>;

// "DE AD BE EF": two capital hex digits a byte, one space between bytes.
[[nodiscard]] std::string hex_with_spaces(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t hex_with_spaces(std::span<const std::uint8_t> bytes, const text_space& into);

// "DEADBEEF": two capital hex digits a byte.
[[nodiscard]] std::string hex_joined(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t hex_joined(std::span<const std::uint8_t> bytes, const text_space& into);

// A C array named data, laid out as `xxd -i` lays one out (12 bytes a line, two
// spaces in front), with its size in the brackets and a newline at the end:
//   unsigned char data[13] = {
//     0xde, 0xad, 0xbe, 0xef, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
//     0x08
//   };
[[nodiscard]] std::string c_array(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t c_array(std::span<const std::uint8_t> bytes, const text_space& into);

// The bytes as Python writes a bytes object (its repr): b'...', printable ASCII
// as itself, \\, \t, \n and \r escaped, every other byte \xNN in lower case; in
// double quotes when the bytes hold a ' and no ", in single quotes (with \')
// otherwise.
[[nodiscard]] std::string python_bytes(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t python_bytes(std::span<const std::uint8_t> bytes, const text_space& into);

// Base64 with the standard alphabet and "=" padding, in one line.
[[nodiscard]] std::string base64(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t base64(std::span<const std::uint8_t> bytes, const text_space& into);

// Appends the UTF-8 form of `c` to `out`, or that of U+FFFD when `c` is no Unicode
// scalar value (a surrogate, or past U+10FFFF).
void append_utf8(std::string& out, char32_t c);

// The bytes read in a single-byte code page whose character for byte b is
// characters[b] (U+FFFD where the code page leaves b undefined; a value that is no
// Unicode character gives U+FFFD too).
[[nodiscard]] std::string code_page_text(std::span<const std::uint8_t> bytes,
                                         std::span<const char32_t, 256> characters);
[[nodiscard]] std::size_t code_page_text(std::span<const std::uint8_t> bytes, std::span<const char32_t, 256> characters,
                                         const text_space& into);

// The bytes read as UTF-8: valid sequences as they are, each maximal subpart of an
// invalid one replaced by one U+FFFD, as Unicode recommends and Qt, ICU and the
// browsers do. Overlong forms, surrogates and values past U+10FFFF are invalid.
[[nodiscard]] std::string utf8_text(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::size_t utf8_text(std::span<const std::uint8_t> bytes, const text_space& into);

}  // namespace vantrel
