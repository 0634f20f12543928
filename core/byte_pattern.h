#pragma once
// What a find looks for: a pattern of bytes, where a place may allow more than
// one byte string (the other case of a letter) or any byte with some bits fixed
// (a hex mask's "??" or "4?"). Exact bytes come from a hex pattern or from text
// encoded as it stands; the case-insensitive forms of text in the single-byte code
// pages are built here from their case pairs; those of UTF-8 text are built by the
// caller, character by character.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/code_page.h"

namespace vantrel {

// The other-case letter of `byte` in `page` ("A" for "a", 0x8A "Š" for 0x9A "š"),
// or `byte` itself when it has none there (digits, signs, and letters whose other
// case the page lacks: "ß", "µ", and in 1252 "ƒ", "ª", "º").
[[nodiscard]] std::uint8_t fold_partner(code_page page, std::uint8_t byte);

// The longest pattern a find accepts, in bytes: a search keeps the last
// length - 1 bytes of each read beside its buffer.
inline constexpr std::size_t max_pattern_length = 64 * 1024;

// One place of a pattern: the byte strings that may stand there (one for an exact
// byte; "Ω" CE A9 or "ω" CF 89 for a UTF-8 letter). A whole string stands there,
// never a mix of bytes from two of them: CE 89 is another letter.
struct pattern_unit {
    std::vector<std::vector<std::uint8_t>> alternatives;
    // For each byte of the unit, the bits a byte there must share with the
    // alternative; the others may be anything (a hex mask's "4?" is F0, "??" 00).
    // Empty: every bit of every byte counts.
    std::vector<std::uint8_t> mask{};
};

// A sequence of units; it matches where each unit's bytes follow the previous
// unit's. Every string it matches has length() bytes.
class byte_pattern {
public:
    // Throws std::invalid_argument for no units, a unit without alternatives, an
    // empty alternative, alternatives of one unit that differ in length, a mask
    // that is neither empty nor of the unit's length, or a pattern longer than
    // max_pattern_length. The bits a mask leaves out are cleared in the
    // alternatives, a mask of all bits is dropped, and a unit's repeated
    // alternatives then count once.
    explicit byte_pattern(std::vector<pattern_unit> units);

    // Exactly `bytes` (not empty).
    [[nodiscard]] static byte_pattern exact(std::span<const std::uint8_t> bytes);

    // A byte at each place whose bits under `masks` equal those of `values` (the
    // same length, not empty): a hex mask.
    [[nodiscard]] static byte_pattern masked(std::span<const std::uint8_t> values, std::span<const std::uint8_t> masks);

    // `bytes` (text in `page`), each letter matching either of its cases.
    [[nodiscard]] static byte_pattern ignoring_case(std::span<const std::uint8_t> bytes, code_page page);

    [[nodiscard]] std::size_t length() const noexcept { return length_; }
    [[nodiscard]] const std::vector<pattern_unit>& units() const noexcept { return units_; }

    // True when every unit has one alternative and no mask: the pattern is one
    // byte string.
    [[nodiscard]] bool is_exact() const noexcept;

    // True when the pattern matches length() zero bytes, as found anywhere in a
    // hole of a sparse file: every unit has an alternative of zeros.
    [[nodiscard]] bool matches_zeros() const noexcept;

    // Whether `bytes` (length() of them) is a string the pattern matches.
    [[nodiscard]] bool matches(std::span<const std::uint8_t> bytes) const;

    // The bytes that may stand at `position` (0 to length() - 1): the byte at
    // that place in each alternative of its unit, ascending, each once.
    [[nodiscard]] std::vector<std::uint8_t> bytes_at(std::size_t position) const;

private:
    std::vector<pattern_unit> units_;
    std::size_t length_ = 0;
};

}  // namespace vantrel
