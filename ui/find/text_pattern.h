#pragma once
// What the user asks to find, and the byte pattern a request stands for.

#include <QString>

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

struct find_request {
    QString pattern;
    bool hex = false;  // a hex pattern; otherwise text in `encoding`
    text_encoding encoding = text_encoding::windows_1250;
    bool match_case = true;
    search_direction direction = search_direction::forward;
    // "U izabranom": only matches that lie in the selection, from its first byte
    // (forward) or its last (backward).
    bool in_selection = false;
};

// The bytes `request` asks for. Throws input_error, its message naming the bad
// part: a hex text that is not hex, a character the code page cannot write, half
// of a character (a lone surrogate), an empty pattern, one longer than a find
// accepts. Case-insensitive text matches each letter in either case: in the
// single-byte code pages by their case pairs; in UTF-8 by the character's lower,
// upper and title case where those have its length in bytes.
[[nodiscard]] byte_pattern pattern_of(const find_request& request);

}  // namespace vantrel
