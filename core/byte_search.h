#pragma once
// The byte scanner behind "find": looks for a pattern in the open file, forward or
// backward from an offset, on a descriptor of its own (share_page_file() gives the
// window one), so that it can run on a worker thread while pages go on loading. It
// reads the file in large sequential reads into one buffer (no mapping: a file
// truncated under a mapping kills the program), skips the holes of a sparse file,
// and can be cancelled.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "core/byte_pattern.h"
#include "core/byte_range.h"
#include "core/long_job.h"
#include "core/search_direction.h"

namespace vantrel {

// Where a search looks.
struct search_request {
    // Borrowed: read with pread and asked for holes with lseek (both through
    // system_calls::current()), never closed. lseek moves the file offset, which
    // the open file's other descriptors share; the program reads only with pread.
    int fd = -1;
    // The file's size as measured when it was opened: the search covers offsets
    // 0 to file_size - 1, as the rest of the viewer does.
    std::int64_t file_size = 0;
    // Forward: the first match whose first byte is at start or after it (a start
    // below 0 counts as 0). Backward: the last match whose first byte is at start
    // or before it (a start past the end counts as the last byte).
    std::int64_t start = 0;
    search_direction direction = search_direction::forward;
    // The bytes a match must lie in wholly ("U izabranom", a find in the selection):
    // its part inside the file counts, and a start outside it counts as its nearer
    // end. Nothing: the whole file.
    std::optional<byte_range> within{};
};

enum class search_end {
    found,
    not_found,
    cancelled
};

struct search_result {
    search_end end = search_end::not_found;
    // The first byte of the match when found; -1 otherwise.
    std::int64_t offset = -1;
    // Bytes read from the file; the holes skipped are not read.
    std::int64_t bytes_read = 0;
};

// Told how far a search has come: `covered` of the `total` bytes it looks through
// (counted from the start of the search, in its direction).
using search_progress = job_progress;

// The search's buffer holds one read and the pattern's length - 1 bytes; reads end
// at multiples of this size in the file, whichever the direction.
inline constexpr std::size_t search_read_size = job_read_size;

// Searches `request.fd` for `pattern`. It checks `stop` while it prepares the
// pattern, between reads, and between the pieces it searches a read in, so that
// a read full of near matches of a long pattern is left soon after a stop too (a
// cancelled search ends within one read: end is cancelled). It reports progress
// after each read.
// On a sparse file it reads only the data and the pattern's length - 1 bytes of
// hole on either side of it: a match lies inside a hole only when the pattern
// matches zeros, and then it is found without reading the hole.
// Throws io_error: from the failed read's errno, or "Read beyond end of file" when
// the file ends before file_size (it shrank).
[[nodiscard]] search_result find_in_file(const byte_pattern& pattern, const search_request& request,
                                         std::stop_token stop = {}, const search_progress& progress = {});

}  // namespace vantrel
