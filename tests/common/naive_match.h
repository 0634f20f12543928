#pragma once
// The plainest reading of what a pattern matches, for checking the matcher
// against: each unit's bytes are one of its alternatives, compared byte by byte
// in the bits of the unit's mask (all of them when it has none).

#include <cstdint>
#include <vector>

#include "core/byte_pattern.h"

namespace vantrel::test {

// Whether `pattern` matches at `at`, which holds at least pattern.length() bytes.
inline bool naive_match_at(const byte_pattern& pattern, const std::uint8_t* at)
{
    for (const pattern_unit& unit : pattern.units()) {
        bool any = false;
        for (const std::vector<std::uint8_t>& alternative : unit.alternatives) {
            bool same = true;
            for (std::size_t k = 0; k < alternative.size(); ++k) {
                const unsigned mask = unit.mask.empty() ? 0xFF : unit.mask[k];
                same = same && (at[k] & mask) == (alternative[k] & mask);
            }
            any = any || same;
        }
        if (!any)
            return false;
        at += unit.alternatives.front().size();
    }
    return true;
}

}  // namespace vantrel::test
