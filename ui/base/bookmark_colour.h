#pragma once
// The colour of the marks the user keeps ("Oznake"), in the table's frames and
// on the file map: orange #E69F00, of the Okabe-Ito colours the map's classes
// come from, apart from a find's frame in the link's colour on any palette.

#include <QColor>

namespace vantrel {

[[nodiscard]] inline QColor bookmark_colour()
{
    return {0xE6, 0x9F, 0x00};
}

}  // namespace vantrel
