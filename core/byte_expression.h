#pragma once
// A byte expression: a regular expression over the bytes of a file, for shapes
// that no fixed pattern says (`MZ.{58}PE\x00\x00`, `[\x80-\xff]{8}PE\x00\x00`).
// It is compiled by vectorscan (Debian's libvectorscan, the Hyperscan engine) for
// a streaming scan that reports the first byte of each match, so that a match
// across two reads is found with its start. expression_search.h finds it in a
// file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_range.h"
#include "core/errors.h"

struct hs_database;
struct hs_scratch;
struct hs_stream;

namespace vantrel {

// The longest match an expression may have, in bytes: a search reads that many
// bytes around the ones it decides on.
inline constexpr std::size_t max_expression_match = 64 * 1024;

// An expression the engine refuses or the find does not take; what() says why
// in English, for the error box.
class expression_error : public input_error {
public:
    expression_error(const std::string& message, std::optional<std::size_t> position)
        : input_error(message), position_(position)
    {}

    // The byte of the expression's text the message points at, counted from 0
    // (the message counts from 1); nothing when it names none.
    [[nodiscard]] std::optional<std::size_t> position() const noexcept { return position_; }

private:
    std::optional<std::size_t> position_;
};

// A compiled expression; moved, never copied. Searches on several threads may
// share one: each scan keeps a scratch space of its own.
class byte_expression {
public:
    // Compiles `text` (its bytes as the engine reads them) as a regular expression
    // over bytes: escapes `\xNN` (two hex digits), `\n`, `\t` and the like,
    // classes (`[\x80-\xff]`, `\d`, `\w`, `\s`), repeats (`?`, `{m,n}`), groups,
    // alternatives, `.` for any byte (a line end included); not UTF-8: a
    // character beyond ASCII stands for its bytes in the text. With `match_case`
    // false the ASCII letters match either case. `^` matches at the first byte
    // of the range searched (the file or the selection) and `$` at its end.
    // Throws expression_error when the text is empty or holds a NUL, an escape
    // that means nothing (`\q`; `\x` without two hex digits), anything the engine
    // refuses ("Bad expression: Unmatched parentheses at position 4"), when the
    // expression can match no bytes (`a?`), or its matches have no bounded length
    // (`a+`, `.*`) or one past max_expression_match. Compiling takes time that
    // grows with the repeats' bounds (about a second for `a.{10000}b`) and cannot
    // be stopped: do it off the window's thread.
    byte_expression(std::string_view text, bool match_case);
    ~byte_expression();
    byte_expression(byte_expression&& other) noexcept;
    byte_expression& operator=(byte_expression&& other) noexcept;
    byte_expression(const byte_expression&) = delete;
    byte_expression& operator=(const byte_expression&) = delete;

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    [[nodiscard]] bool match_case() const noexcept { return match_case_; }
    // The fewest and the most bytes of a match (1 <= min <= max <= max_expression_match).
    [[nodiscard]] std::size_t min_length() const noexcept { return min_length_; }
    [[nodiscard]] std::size_t max_length() const noexcept { return max_length_; }
    // Whether a match lies within a long run of zeros, away from its ends (as
    // inside a hole of a sparse file): then it lies at every byte of such a run.
    [[nodiscard]] bool matches_zeros() const noexcept { return matches_zeros_; }
    // The bytes a scan needs on either side of the first bytes it decides on:
    // one more than the longest match, so that a scan that begins this far before
    // a byte reports the matches from it as a scan from further back does (with
    // the byte before a match, for `\b`), and has reported them all once it has
    // been fed this far past it (with the byte after a match).
    [[nodiscard]] std::int64_t scan_context() const noexcept { return static_cast<std::int64_t>(max_length_) + 1; }

private:
    friend class expression_scanner;

    std::string text_;
    bool match_case_ = true;
    std::size_t min_length_ = 0;
    std::size_t max_length_ = 0;
    bool matches_zeros_ = false;
    hs_database* database_ = nullptr;
};

// The engine's scan of one stretch of bytes, fed in pieces, on one thread at a
// time. For each end of a match it reports the leftmost first byte of the
// matches ending there (in the bytes fed since begin()), as a byte_range of file
// offsets. A report that needs the byte after the match comes once that byte is
// fed; one that needs the end of the bytes (`$`) comes at finish.
class expression_scanner {
public:
    // Throws program_error when the engine has no memory for its scratch space.
    explicit expression_scanner(const byte_expression& expression);
    ~expression_scanner();
    expression_scanner(const expression_scanner&) = delete;
    expression_scanner& operator=(const expression_scanner&) = delete;

    // Starts a stretch whose first byte is the file's byte `origin` (forgetting
    // any stretch before it).
    void begin(std::int64_t origin);
    // Scans the stretch's next bytes, appending the reports to `reports`.
    void feed(std::span<const std::uint8_t> bytes, std::vector<byte_range>& reports);
    // Scans `count` zeros next (a hole of a sparse file) from memory, as feed()
    // does.
    void feed_zeros(std::int64_t count, std::vector<byte_range>& reports);

    // Ends the stretch. `end_of_data`: the bytes end there (the end of the range
    // searched), and the reports that need to know it are appended; otherwise none
    // is.
    void finish(bool end_of_data, std::vector<byte_range>& reports);

private:
    hs_database* database_;
    hs_scratch* scratch_ = nullptr;
    hs_stream* stream_ = nullptr;
    std::int64_t origin_ = 0;
};

}  // namespace vantrel
