#pragma once
// The file map's strip as assistive technology sees it: a List named "Mapa
// fajla" whose children are its bins, in order, each a ListItem named by its text
// ("odeljak 37 od 1024, 0x9000 do 0x93FF, 7,9 bita po bajtu: sazeto ili
// sifrovano"); the bin of the page on show is the selected child, and the
// focused one while the strip has the focus. The strip tells Qt when that bin,
// a bin's text or the bins change; these interfaces only answer.

class QAccessibleInterface;

namespace vantrel {

class Tmap_strip;

// The interface, for the interface factory.
[[nodiscard]] QAccessibleInterface* make_map_strip_accessible(Tmap_strip* strip);

}  // namespace vantrel
