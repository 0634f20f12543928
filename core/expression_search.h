#pragma once
// Finds a byte expression (byte_expression.h) in a file, as the byte search
// (byte_search.h) finds a pattern: forward or backward from an offset, or every
// match in order, on a borrowed descriptor, in large reads into one buffer, the
// holes of a sparse file never read, cancelled by a stop token.
//
// Which matches there are. The engine, scanning the bytes of the range searched
// from its first byte, reports for each end of a match the leftmost first byte of
// the matches that end there. Those first bytes are the matches' starts, each
// with the least end the engine reports for it (the first it reports): the
// shortest match from there. Matches may overlap ("a.{3}" in "aaaaaa" at 0, 1
// and 2), but a start whose every match ends where one from further left does is
// none ("a{1,3}b" in "aaab" at 0 alone, the whole of it). What a search finds
// does not depend on where its reads fall nor on where it begins: forward from
// `start` it finds the first match whose start is at or after it, backward the
// last whose start is at or before it, and the walk through every match from
// `start` goes through exactly the matches those find.

#include <cstddef>
#include <stop_token>

#include "core/byte_expression.h"
#include "core/byte_search.h"

namespace vantrel {

// Searches `request.fd` for `expression`, forward or backward from
// request.start as the header says, the match lying wholly in request.within
// (the whole file without it). found: offset and length are the match's.
// Backward it scans blocks of search_read_size starts from the start toward the
// file's beginning, each forward with the bytes of the longest match around it.
// It looks at `stop` between reads and between pieces of 256 KiB the engine scans
// (a cancelled search ends within one of them: end is cancelled), and reports
// progress after each read (backward: each block). On a sparse file it reads
// only the data: the engine scans a hole's zeros from memory, and skips the
// middle of a long one when the expression matches no run of zeros
// (byte_expression::matches_zeros), where no match can lie.
// Throws io_error: from the failed read's errno, or "Read beyond end of file"
// when the file ends before file_size (it shrank); program_error when the engine
// fails.
[[nodiscard]] search_result find_in_file(const byte_expression& expression, const search_request& request,
                                         std::stop_token stop = {}, const search_progress& progress = {});

// Hands `found` every match of `expression` whose start is at request.start or
// after it, in order of their starts, until it answers false (see the header
// for which matches there are). request.direction is not looked at; within,
// stop, progress, holes and errors are as find_in_file's.
[[nodiscard]] each_result find_each_in_file(const byte_expression& expression, const search_request& request,
                                            std::stop_token stop, const search_progress& progress,
                                            const match_sink& found);

namespace detail {

// find_in_file and find_each_in_file reading at most `read_size` bytes (more
// than 0) at a time, and backward in blocks of that many starts, instead of
// search_read_size, so that tests reach the edges between reads and blocks in
// small files.
[[nodiscard]] search_result find_in_file_in_reads(const byte_expression& expression, const search_request& request,
                                                  std::size_t read_size, std::stop_token stop,
                                                  const search_progress& progress);
[[nodiscard]] each_result find_each_in_reads(const byte_expression& expression, const search_request& request,
                                             std::size_t read_size, std::stop_token stop,
                                             const search_progress& progress, const match_sink& found);

}  // namespace detail

}  // namespace vantrel
