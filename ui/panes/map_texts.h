#pragma once
// The words of the file map: the name of each class of bin (the legend's and the
// bins' own), and the text a bin's tooltip and its name for a screen reader give:
// "odeljak 37 od 1024, 0x9000 do 0x93FF, 7,9 bita po bajtu: sazeto ili sifrovano".

#include <QString>
#include <cstdint>
#include <optional>

#include "core/byte_stats.h"

namespace vantrel {

// The marks the map draws beside its bins, each in a column of its own.
enum class map_mark {
    page,        // the page on show in the table
    selection,   // the selected bytes
    difference,  // bytes that differ from a compared file
    match,       // the places a find showed
    bookmark,    // the marks the user keeps ("Oznake")
};
inline constexpr int map_mark_count = 5;

// A class's word: "rupa", "nule", "tekst", "niska entropija", "sazeto ili sifrovano".
[[nodiscard]] QString bin_class_word(bin_class kind);
// A mark's word: "slog na ekranu", "izbor", "razlike", "nadjeno", "oznake".
[[nodiscard]] QString map_mark_word(map_mark kind);
// The word of a bin not yet read: "jos nije procitan".
[[nodiscard]] QString unread_bin_word();

// What the map knows of one bin.
struct bin_text_facts {
    int bin = 0;  // from 0
    int count = 0;
    std::int64_t first = 0;  // its first byte
    std::int64_t end = 0;    // one past its last byte
    // Its summary; none while it is not read yet.
    std::optional<bin_summary> summary;
    // The summary comes from a sample of the bin (the first picture), not all of it.
    bool sampled = false;
    // The marks on the bin, by map_mark.
    bool marks[map_mark_count] = {};
};

// The bin's text, numbered from 1 and its bytes from 0 in hex: "odeljak 37 od
// 1024, 0x9000 do 0x93FF, 7,9 bita po bajtu: sazeto ili sifrovano". A sampled
// summary says "(uzorak)" after its entropy; a bin partly in holes adds the share
// of them ("tekst, 75 % rupa"); marks follow ("; slog na ekranu, izbor").
[[nodiscard]] QString bin_text(const bin_text_facts& facts);

// Bits per byte with one decimal and a decimal comma: "7,9".
[[nodiscard]] QString bits_text(double bits);

// An offset in hex with "0x" and capital digits: "0x93FF".
[[nodiscard]] QString offset_hex(std::int64_t offset);

}  // namespace vantrel
