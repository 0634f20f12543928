#pragma once
// Typed-letter search over the page selector's items "1" to "count", computed
// from the digits so that it costs the same for 1 page or 2,147,483,647. No Qt.

#include <cstdint>
#include <string_view>

namespace vantrel {

// The first page q, 1 <= q <= count, whose decimal text starts with `prefix`,
// looking from page `from` upwards and then wrapping round from page 1; a `from`
// outside 1 to count looks from page 1 (so the page after the last may be passed).
// 0 when no page matches (an empty prefix, one with a non-digit or a leading "0").
[[nodiscard]] std::int32_t find_page_with_prefix(std::string_view prefix, std::int32_t count, std::int64_t from);

}  // namespace vantrel
