#pragma once
// "Oznaci...": the small dialog that asks for a mark's name.

#include <QString>
#include <optional>

#include "ui/base/seam.h"

class QWidget;

namespace vantrel {

// Asks over `parent` for the name of a mark of `place` (what is marked, as the
// user reads it: "4096 (0x1000), 16 bajtova"), its field holding `name` at first:
// the name typed, empty for a mark without one (Enter on an empty field), or
// nothing when cancelled. The standard one is a small modal input dialog.
[[nodiscard]] Tseam<std::optional<QString>(QWidget* parent, const QString& place, const QString& name)>&
mark_name_dialog();

}  // namespace vantrel
