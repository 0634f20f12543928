#pragma once
// The single-byte Windows code pages the viewer reads bytes in: 1250 (East
// European), in which the table draws them, and 1252 (West European).

namespace vantrel {

enum class code_page {
    windows_1250,
    windows_1252
};

}  // namespace vantrel
