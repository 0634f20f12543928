#pragma once
// The strings of a file ("Niske"): the runs of printable characters of a range
// (the file or a selection), found by a long job (long_job.h) that reads a
// borrowed descriptor in large preads into one buffer, never reads a hole (a
// hole is zeros, and a zero is never printable), and keeps of each string its
// place, its length and its kind, 16 bytes: its text is read when it is shown
// (read_string_text).
//
// What is printable, by kind:
// - ascii: tab (0x09) and 0x20 to 0x7E, as `strings -a` takes them.
// - windows_1250 and windows_1252: those of ascii, and every byte from 0x80 that
//   the code page gives a character (its letters, digits, punctuation, symbols
//   and the no-break space), save the soft hyphen 0xAD, which shows nothing. Not
//   printable: the bytes a page leaves undefined (1250: 0x81, 0x83, 0x88, 0x90,
//   0x98; 1252: 0x81, 0x8D, 0x8F, 0x90, 0x9D) and every control code but tab.
// - utf16_le and utf16_be, two bytes a character, the strings that start at even
//   offsets and those at odd ones alike: tab, U+0020 to U+007E, U+00A0 to U+024F
//   (Latin-1 Supplement, Latin Extended-A and -B) save U+00AD, U+0400 to U+045F
//   (Cyrillic, Serbian's letters among them), and the rest of the characters of
//   code pages 1250 and 1252 (ˆ ˇ ˘ ˙ ˛ ˜ ˝ – — ‘ ’ ‚ “ ” „ • … ‰ ‹ › € ™). Not
//   the daggers † and ‡ (U+2020, U+2021) of 1252: their bytes are two spaces and a
//   space beside "!", so that every run of spaces in a text would read as a string
//   of daggers. Nothing else (no CJK, whose units are pairs of ASCII letters, so
//   that any text would also read as Chinese, twice).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/long_job.h"

namespace vantrel {

enum class string_kind : std::uint8_t {
    ascii,
    windows_1250,
    windows_1252,
    utf16_le,
    utf16_be
};

// The bytes of one character of `kind`: 1, or 2 for UTF-16.
[[nodiscard]] constexpr int character_bytes(string_kind kind)
{
    return kind == string_kind::utf16_le || kind == string_kind::utf16_be ? 2 : 1;
}

// Whether `byte` is printable in a single-byte kind (ascii, windows_1250,
// windows_1252); false for the UTF-16 kinds.
[[nodiscard]] bool printable_byte(string_kind kind, std::uint8_t byte);

// Whether the UTF-16 code unit `unit` is printable.
[[nodiscard]] bool printable_unit(char16_t unit);

// One string: `length` bytes from `offset`, a whole number of characters of its
// kind, all printable, with no printable character of that kind just before or
// after it (at the same parity, for UTF-16) inside the range looked through.
struct found_string {
    std::int64_t offset = 0;
    std::int64_t length : 56 = 0;
    string_kind kind : 8 = string_kind::ascii;

    [[nodiscard]] std::int64_t end() const { return offset + length; }
    friend bool operator==(const found_string&, const found_string&) = default;
};
static_assert(sizeof(found_string) == 16);

// The fewest characters of a string, unless asked otherwise; and the most strings
// a job lists unless asked otherwise, and at all.
inline constexpr int default_least_characters = 4;
inline constexpr std::size_t default_most_strings = 1'000'000;
inline constexpr std::size_t largest_most_strings = std::size_t{1} << 27;

// What a strings job looks for, and where.
struct strings_request {
    // Borrowed: read with pread and asked for holes with lseek (both through
    // system_calls::current()), never closed.
    int fd = -1;
    // The bytes looked through: a string lies wholly inside them.
    byte_range range;
    // The kinds looked for, in one pass, each once (not empty). The pane asks for
    // one single-byte kind and the UTF-16 ones beside it: the single-byte kinds
    // overlap, so two of them list the same strings twice.
    std::vector<string_kind> kinds = {string_kind::windows_1250};
    // The fewest characters of a string, 1 or more.
    int least_characters = default_least_characters;
    // The most strings listed, 1 to largest_most_strings: the list's room for them
    // is reserved at the start (address space: memory is taken as strings come).
    std::size_t most_strings = default_most_strings;
    // Whether the result keeps the list. A caller that keeps the batches as they
    // come holds the one copy without it: the result's list then stays empty, and
    // each batch is the strings listed since the last one.
    bool keep = true;
};

struct strings_result {
    // The strings listed, sorted by offset, then by kind (in the order of
    // string_kind), then by length; none when the request did not keep them.
    std::vector<found_string> strings;
    // How many were listed, kept or not.
    std::size_t count = 0;
    // Every string of the range that starts before this offset is listed: the
    // range's end when the job went through it all.
    std::int64_t listed_to = 0;
    // Stopped by the token before the end; `strings` holds those listed so far.
    bool cancelled = false;
    // Stopped because the range holds more than most_strings strings: `strings`
    // holds the first most_strings of them.
    bool limit_reached = false;
    // Bytes read from the file; the holes are not read.
    std::int64_t bytes_read = 0;
};

// Told the strings listed since it was last told, on the job's thread, in the
// order of the final list, after each read or hole that listed any and at the
// end: the span lasts for the call only.
using strings_batch = std::function<void(std::span<const found_string> listed)>;

// Lists the strings of `request.range` of `request.fd` of the kinds asked for,
// reading with preads of job_read_size into one buffer; a string across reads
// is found whole. Looks at `stop` before each read (a cancelled job ends within
// one read, a few milliseconds) and reports progress after each read and each
// hole, counted from the range's first byte. Memory: the buffer, the list (16
// bytes a string, when kept), and the strings of one read before they are told.
// Throws std::invalid_argument for a negative first or length, no kinds or one
// twice, least_characters below 1, or most_strings outside 1 to
// largest_most_strings; io_error from a failed read's errno, or "Read beyond end
// of file" when the file ends before the range does (it shrank).
[[nodiscard]] strings_result find_strings(const strings_request& request, std::stop_token stop = {},
                                          const job_progress& progress = {}, const strings_batch& batch = {});

// What code pages 1250 and 1252 make of each byte, as the window decodes them.
struct code_page_tables {
    std::span<const char32_t, 256> windows_1250;
    std::span<const char32_t, 256> windows_1252;
};

// The most characters of a string read for showing, unless asked otherwise.
inline constexpr std::int64_t default_shown_characters = 4096;

// The text of a string for showing.
struct string_text {
    // UTF-8: each printable character of the kind as itself, anything else (the
    // file changed since the string was found) as U+FFFD.
    std::string text;
    // The string holds more characters than were read.
    bool cut = false;
};

// The text of `bytes` read as characters of `kind` (a last odd byte of UTF-16
// left out); code pages 1250 and 1252 through `pages`.
[[nodiscard]] std::string decode_string(std::span<const std::uint8_t> bytes, string_kind kind,
                                        const code_page_tables& pages);

// Reads the first `most_characters` characters of `found` from the borrowed
// descriptor `fd` in one read (through system_calls::current()) and decodes them.
// Throws std::invalid_argument for most_characters below 1, and io_error as
// read_exactly_at does (record_file.h).
[[nodiscard]] string_text read_string_text(int fd, const found_string& found, const code_page_tables& pages,
                                           std::int64_t most_characters = default_shown_characters);

namespace detail {

// find_strings handing each read to the scanners in pieces of `piece_size` bytes
// (more than 0), so that tests reach every edge between two pieces in small files:
// the scanners see a piece's edge as they see a read's.
[[nodiscard]] strings_result find_strings_in_pieces(const strings_request& request, std::size_t piece_size,
                                                    std::stop_token stop, const job_progress& progress,
                                                    const strings_batch& batch);

}  // namespace detail

}  // namespace vantrel
