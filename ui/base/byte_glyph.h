#pragma once
// How a byte is drawn as a character under a Windows code page.

#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/code_page.h"

namespace vantrel {

struct byte_glyph {
    QString text;      // what to draw
    bool placeholder;  // true for control codes and bytes the code page leaves undefined
    // The character the code page gives the byte, a control code included;
    // nullopt where the code page leaves the byte undefined.
    std::optional<char16_t> character;
};

// The glyph of `byte` under `page`, from a table decoded once by Qt's code-page
// decoder. Control codes and undefined bytes get a dimmed visible placeholder.
[[nodiscard]] const byte_glyph& glyph_for(code_page page, std::uint8_t byte);

// What `page` makes of each byte, the control codes included; U+FFFD where it
// leaves a byte undefined: the text a copy writes and a string's text is read in.
[[nodiscard]] const std::array<char32_t, 256>& code_page_characters(code_page page);

// The family the window and its table draw in where it is installed: a narrow sans
// whose 8-point size comes near the metrics of the 8-point "MS Sans Serif" the
// window's layout was made for (scripts/packages/build.txt installs it).
inline constexpr const char* viewer_family = "Liberation Sans Narrow";

// The face the window and its table draw in: viewer_family at 8 points, or the
// system's general font at 8 points where that family is missing.
[[nodiscard]] QFont viewer_font();

}  // namespace vantrel
