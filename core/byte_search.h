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
    // The match's length when found (a byte expression's matches differ in
    // length); 0 otherwise.
    std::int64_t length = 0;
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

// Told of one match (its first byte and length) by a walk through every match;
// false ends the walk there.
using match_sink = std::function<bool(const byte_range& match)>;

// How a walk through every match ended.
struct each_result {
    // Stopped by the stop token (not by the sink).
    bool cancelled = false;
    // Bytes read from the file; the holes skipped are not read.
    std::int64_t bytes_read = 0;
};

// Hands `found` every match of `pattern` whose first byte is at request.start or
// after it, in order of their first bytes, until it answers false: every start
// at which the pattern matches, so that matches overlap ("aa" in "aaaa" at 0, 1
// and 2), each one that repeating find_in_file forward from the byte after the
// last match finds. request.direction is not looked at; within, stop, progress,
// holes (a pattern of zeros matches at every start inside a hole, found without
// reading it) and errors are as find_in_file's.
[[nodiscard]] each_result find_each_in_file(const byte_pattern& pattern, const search_request& request,
                                            std::stop_token stop, const search_progress& progress,
                                            const match_sink& found);

namespace detail {

// find_in_file and find_each_in_file reading at most `read_size` bytes (more
// than 0) at a time, the reads ending at its multiples, instead of
// search_read_size, so that tests reach the edges between reads in small files.
[[nodiscard]] search_result find_in_file_in_reads(const byte_pattern& pattern, const search_request& request,
                                                  std::size_t read_size, std::stop_token stop,
                                                  const search_progress& progress);
[[nodiscard]] each_result find_each_in_reads(const byte_pattern& pattern, const search_request& request,
                                             std::size_t read_size, std::stop_token stop,
                                             const search_progress& progress, const match_sink& found);

}  // namespace detail

}  // namespace vantrel
