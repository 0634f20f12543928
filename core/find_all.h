#pragma once
// "Find all": every match of a pattern (bytes, text or a hex mask) or of a byte
// expression in a range of the file, listed in order as first byte and length
// (the bytes are read when shown). A long job like the search it is built on:
// a borrowed descriptor, large reads into one buffer, holes skipped, a stop
// token and progress; the matches found so far are handed over in batches as it
// goes, so that a list can fill while it runs, and the whole list at the end.
//
// Which matches: those that repeating "find next" from the byte after each match
// shows. For a pattern, every start at which it matches, so that matches
// overlap ("aa" in "aaaa" at 0, 1 and 2; grep -o would give 0 and 2). For an
// expression, each start the engine reports, with its shortest match
// (expression_search.h says which starts those are).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "core/byte_expression.h"
#include "core/byte_pattern.h"
#include "core/byte_range.h"
#include "core/long_job.h"

namespace vantrel {

// The most matches a find all lists by default; past them it stops and says so.
inline constexpr std::size_t find_all_limit = 1'000'000;

struct find_all_request {
    // Borrowed: read with pread and asked for holes with lseek, never closed (as
    // a search_request's).
    int fd = -1;
    // The file's size as measured when it was opened.
    std::int64_t file_size = 0;
    // The bytes the matches must lie in wholly (the selection); nothing: the
    // whole file.
    std::optional<byte_range> within{};
    // The most matches listed.
    std::size_t limit = find_all_limit;
};

// Handed the matches found since the last batch, in order, on the job's thread,
// before each progress report and once at the end (cancelled or not) when there
// are any: a view into the list the result will hold, valid during the call.
using match_batch = std::function<void(std::span<const byte_range> batch)>;

struct find_all_result {
    // Stopped by the stop token: `matches` holds those found until then.
    bool cancelled = false;
    // The range holds more than `limit` matches: `matches` holds the first
    // `limit` of them, and the job stopped at the next one.
    bool limit_reached = false;
    // In order of their first bytes; memory: 16 bytes a match.
    std::vector<byte_range> matches;
    // Bytes read from the file; the holes skipped are not read.
    std::int64_t bytes_read = 0;
};

// Lists the matches of `pattern` in the request's range. Besides its list it
// keeps what a search does (one read and the pattern's length). Stop, progress,
// holes and errors are as find_each_in_file's (byte_search.h).
[[nodiscard]] find_all_result find_all(const byte_pattern& pattern, const find_all_request& request,
                                       std::stop_token stop = {}, const job_progress& progress = {},
                                       const match_batch& batch = {});

// Lists the matches of `expression` in the request's range, as above. Besides
// its list it keeps what a search does (one read, and the engine's reports of a
// piece it scans: at most 5 MiB). Stop, progress, holes and errors are as
// find_each_in_file's (expression_search.h).
[[nodiscard]] find_all_result find_all(const byte_expression& expression, const find_all_request& request,
                                       std::stop_token stop = {}, const job_progress& progress = {},
                                       const match_batch& batch = {});

}  // namespace vantrel
