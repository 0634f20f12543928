#include "core/round.h"

#include <cmath>

#include "core/errors.h"

namespace vantrel {

namespace {
constexpr const char* invalid_operation = "Invalid floating point operation";
constexpr const char* division_by_zero = "Floating point division by zero";
}  // namespace

extended checked_divide(extended a, extended b)
{
    // C++ gives an infinity or a NaN here without a word; the program reports it.
    if (b == 0)
        throw fp_error(a == 0 ? invalid_operation : division_by_zero);
    return a / b;
}

std::int64_t round_even(extended x)
{
    // rintl rounds in the current mode, which the program never changes from
    // the default: to nearest, halves to even.
    const extended r = std::rintl(x);
    // 2^63 is exact in extended precision; a NaN fails both comparisons.
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L))
        throw fp_error(invalid_operation);
    return static_cast<std::int64_t>(r);
}

}  // namespace vantrel
