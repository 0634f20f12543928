#pragma once
// When a scan (a find, the next difference) found nothing up to the end of what
// it went through: the question whether to go on from the other end.

#include <cstdint>

#include "core/byte_range.h"
#include "core/search_direction.h"

namespace vantrel {

// What the scan looked for, and where.
enum class sought {
    match,               // a find over the whole file
    match_in_selection,  // a find in the selection ("U izabranom")
    difference,          // the next run of differences of a comparison
};

enum class other_end {
    searched_all,  // the scan began at that end, or was itself the second scan
    stay,          // the user said no
    go_on,         // the user said yes: scan again from the other end
};

// Whether to scan `span` once more from its other end, after a scan in
// `direction` from `start` (`wrapped`: itself such a second scan) found nothing.
// Unless the whole span was searched, the user is asked, "Nije nadjeno do kraja
// fajla. Traziti od pocetka?".
[[nodiscard]] other_end ask_other_end(sought what, search_direction direction, std::int64_t start,
                                      const byte_range& span, bool wrapped);

}  // namespace vantrel
