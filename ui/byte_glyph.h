#pragma once
// How a byte is drawn as a character under a Windows code page.

#include <QFont>
#include <QString>
#include <cstdint>

#include "core/code_page.h"

namespace vantrel {

struct byte_glyph {
    QString text;      // what to draw
    bool placeholder;  // true for control codes and bytes the code page leaves undefined
};

// The glyph of `byte` under `page`, from a table decoded once by Qt's code-page
// decoder. Control codes and undefined bytes get a dimmed visible placeholder.
[[nodiscard]] const byte_glyph& glyph_for(code_page page, std::uint8_t byte);

// The face the window and its table draw in: the system's general font at 8 points.
[[nodiscard]] QFont viewer_font();

}  // namespace vantrel
