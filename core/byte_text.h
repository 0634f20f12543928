#pragma once
// Text forms of a byte for the character box: binary and hexadecimal.

#include <cstdint>
#include <string>

namespace vantrel {

// base multiplied by itself `exponent` times in 32-bit arithmetic; 1 for exponent <= 0.
[[nodiscard]] std::int32_t power(std::int32_t base, std::int32_t exponent);

// Eight "0"/"1" characters, most significant bit first, for value 0 to 255.
[[nodiscard]] std::string to_binary(std::int32_t value);

// "0" to "9" for 0 to 9, "A" to "F" for 10 to 15.
[[nodiscard]] char hex_digit(std::int32_t n);

// Two capital hexadecimal digits for value 0 to 255.
[[nodiscard]] std::string to_hex(std::int32_t value);

}  // namespace vantrel
