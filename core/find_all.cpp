/*
 * Builds the find all list for a byte pattern and for a byte expression alike: both overloads hand
 * their target to one template over find_each_in_file. The walk calls back with each match, which
 * is appended until the limit. The matches appended since the last hand-over go to the batch
 * callback before each progress report and once more after the walk, so a caller with a batch sees
 * each match once, in order.
 */
#include "core/find_all.h"

#include <algorithm>
#include <utility>

#include "core/byte_search.h"
#include "core/expression_search.h"

namespace vantrel {

namespace {

// The list of a find all over either kind of target, built on its find_each_in_file.
template <class Target>
find_all_result list_matches(const Target& target, const find_all_request& request, std::stop_token stop,
                             const job_progress& progress, const match_batch& batch)
{
    find_all_result result;
    // Only the pages the list fills become resident.
    result.matches.reserve(std::min(request.limit, find_all_limit));
    // Only grows. A batch is the part of the list from here to its end, so no match is handed over
    // twice.
    std::size_t handed = 0;  // matches handed over in batches so far
    const auto hand_batch = [&] {
        if (batch && handed < result.matches.size())
            batch(std::span<const byte_range>(result.matches).subspan(handed));
        handed = result.matches.size();
    };
    const job_progress batch_then_progress = [&](std::int64_t covered, std::int64_t total) {
        // Handing the batch before reporting keeps a progress report from running ahead of the
        // matches the caller has been given.
        hand_batch();
        if (progress)
            progress(covered, total);
    };
    const search_request search{request.fd, request.file_size, 0, search_direction::forward, request.within};
    const each_result walked =
        find_each_in_file(target, search, std::move(stop), batch_then_progress, [&](const byte_range& match) {
            // The walk stops at the match after the limit, not at the limit-th one. So with a
            // limit of 3, a range of exactly 3 matches ends without limit_reached, and one of 4
            // ends with it.
            if (result.matches.size() >= request.limit) {
                result.limit_reached = true;
                return false;
            }
            result.matches.push_back(match);
            return true;
        });
    // Hands over the matches found after the last progress report, also when the walk was
    // cancelled.
    hand_batch();
    result.cancelled = walked.cancelled;
    result.bytes_read = walked.bytes_read;
    return result;
}

}  // namespace

find_all_result find_all(const byte_pattern& pattern, const find_all_request& request, std::stop_token stop,
                         const job_progress& progress, const match_batch& batch)
{
    return list_matches(pattern, request, std::move(stop), progress, batch);
}

find_all_result find_all(const byte_expression& expression, const find_all_request& request, std::stop_token stop,
                         const job_progress& progress, const match_batch& batch)
{
    return list_matches(expression, request, std::move(stop), progress, batch);
}

}  // namespace vantrel
