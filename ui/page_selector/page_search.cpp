#include "ui/page_selector/page_search.h"

#include <algorithm>

namespace vantrel {

std::int32_t find_page_with_prefix(std::string_view prefix, std::int32_t count, std::int64_t from)
{
    if (prefix.empty() || prefix.size() > 10 || prefix.front() == '0' || count < 1)
        return 0;
    std::int64_t value = 0;
    for (const char c : prefix) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    if (value > count)
        return 0;  // every number that starts with it is larger still
    if (from < 1 || from > count)
        from = 1;

    // The numbers that start with `value` are the runs [value * 10^k, value * 10^k + 10^k - 1]
    // for k = 0, 1, ...; they grow with k and never overlap, so the first run that reaches
    // `from` holds the answer.
    for (std::int64_t scale = 1; value * scale <= count; scale *= 10) {
        const std::int64_t low = value * scale;
        const std::int64_t high = low + scale - 1;
        if (high >= from)
            return static_cast<std::int32_t>(std::max<std::int64_t>(low, from));
    }
    return static_cast<std::int32_t>(value);  // wrapped round: the smallest match
}

}  // namespace vantrel
