#pragma once
// The rounding the window's numbers use: computed in x87 extended precision
// (64-bit mantissa) in the order written, then rounded to the nearest integer
// with halves to the even neighbour.

#include <cstdint>
#include <limits>

namespace vantrel {

static_assert(std::numeric_limits<long double>::digits == 64, "the window's numbers need x87 extended precision");

using extended = long double;

// a / b in extended precision. b == 0 throws fp_error: "Invalid floating point
// operation" when a is 0 too, "Floating point division by zero" otherwise.
[[nodiscard]] extended checked_divide(extended a, extended b);

// x rounded to the nearest integer, halves to even. A NaN or a value outside
// the 64-bit range throws fp_error "Invalid floating point operation".
[[nodiscard]] std::int64_t round_even(extended x);

}  // namespace vantrel
