/*
 * Builds the binary and hexadecimal text of a byte by repeated division, one digit at a time from
 * the most significant.
 */
#include "core/byte_text.h"

namespace vantrel {

std::int32_t power(std::int32_t base, std::int32_t exponent)
{
    // 32-bit arithmetic that wraps like the machine's, without signed overflow.
    std::uint32_t result = 1;
    for (std::int32_t i = 0; i < exponent; ++i)
        result *= static_cast<std::uint32_t>(base);
    return static_cast<std::int32_t>(result);
}

std::string to_binary(std::int32_t value)
{
    std::string text;
    // Each step takes the digit worth 2^n and subtracts that worth: 5 gives 0 for n = 7 down to 3,
    // then 1, 0, 1, so "00000101".
    for (std::int32_t n = 7; n >= 0; --n) {
        const std::int32_t digit = value / power(2, n);
        text += std::to_string(digit);
        value -= digit * power(2, n);
    }
    return text;
}

char hex_digit(std::int32_t n)
{
    if (n >= 0 && n <= 9)
        return std::to_string(n)[0];
    return static_cast<char>(n + 55);
}

std::string to_hex(std::int32_t value)
{
    return {hex_digit(value / 16), hex_digit(value % 16)};
}

}  // namespace vantrel
