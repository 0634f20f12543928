#pragma once
// How the tests of the file map print a bin's class and summary when an
// expectation fails, in place of their bytes.

#include <ostream>

#include "core/byte_stats.h"

namespace vantrel {

inline void PrintTo(bin_class kind, std::ostream* os)
{
    const char* names[] = {"hole", "zeros", "high_entropy", "text", "low_entropy"};
    *os << names[static_cast<int>(kind)];
}

inline void PrintTo(const bin_summary& s, std::ostream* os)
{
    PrintTo(s.kind, os);
    *os << ", " << s.bits_per_byte << " bits per byte, " << s.hole_bytes << " bytes of hole, " << s.data_counted
        << " bytes counted";
}

}  // namespace vantrel
