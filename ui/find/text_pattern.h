#pragma once
// What the user asks to find, and the byte pattern or the expression's text a
// request stands for.

#include <QString>
#include <string>

#include "core/byte_pattern.h"
#include "core/byte_search.h"

namespace vantrel {

// What a text pattern is written in: one of the single-byte code pages the
// viewer reads bytes in, or UTF-8.
enum class text_encoding {
    windows_1250,  // the table's code page
    windows_1252,
    utf8
};

// What the pattern of a request is written as.
enum class find_kind {
    text,       // "Tekst": characters, in `encoding`
    hex,        // "Hex": bytes in hex, "??" and "4?" for bytes not fixed
    expression  // "Izraz": a byte expression (core/byte_expression.h)
};

struct find_request {
    QString pattern;
    find_kind kind = find_kind::text;
    // The code page of a text, and of the characters an expression writes itself.
    text_encoding encoding = text_encoding::windows_1250;
    bool match_case = true;
    search_direction direction = search_direction::forward;
    // "U izabranom": only matches that lie in the selection, from its first byte
    // (forward) or its last (backward).
    bool in_selection = false;
};

// The bytes a text or hex `request` asks for. Throws input_error, its message naming the bad
// part: a hex text that is not hex, a character the code page cannot write, half
// of a character (a lone surrogate), an empty pattern, one longer than a find
// accepts. Case-insensitive text matches each letter in either case: in the
// single-byte code pages by their case pairs; in UTF-8 by the character's lower,
// upper and title case where those have its length in bytes.
[[nodiscard]] byte_pattern pattern_of(const find_request& request);

// The bytes the engine reads for an expression request: each character of its
// text in the request's code page (UTF-8 for UTF-8), so that "č" in 1250 stands
// for E8 as it does in a text; escapes such as `\xE8` are ASCII and stand as they
// are. Throws input_error as pattern_of does for a character the code page cannot
// write and half of a character. Whether the expression is one the engine takes
// (an empty one is not) is known once it is compiled (byte_expression).
[[nodiscard]] std::string expression_text_of(const find_request& request);

}  // namespace vantrel
