#pragma once
// A number of bytes said as the window's language says it.

#include <QString>
#include <cstdint>

namespace vantrel {

// "N bajt", "N bajta" or "N bajtova", the noun in the form Serbian gives it after
// that number: 1, 21, 101 bajt; 2 to 4, 22 to 24 bajta; every other number (11 to
// 14 among them) bajtova. In English "1 byte", else "N bytes".
[[nodiscard]] QString bytes_text(std::int64_t count);

}  // namespace vantrel
