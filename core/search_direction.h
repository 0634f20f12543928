#pragma once
// Which way a scan goes from its start: a find, the next difference of a
// comparison, a mark.

namespace vantrel {

enum class search_direction {
    forward,
    backward
};

}  // namespace vantrel
