#pragma once
// How a long job goes once through a range of a file, front to back, in reads of
// at most job_read_size bytes, with the holes of a sparse file handed over
// without being read. Shared by the copy's read and the checksums.

#include <algorithm>
#include <cstdint>
#include <stop_token>

#include "core/byte_range.h"
#include "core/file_extents.h"
#include "core/long_job.h"

namespace vantrel {

// Goes through `range` of the file `extents` maps (made with range.end() as its
// size), in order: `data(offset, length)` for each read of a run of data, at most
// job_read_size bytes (the call reads them), and `hole(offset, length)` for each
// piece of a hole, at most `hole_piece` bytes (positive). Looks at `stop` before
// each call and reports progress (from range.first) after each. False when stopped.
template <class Data, class Hole>
[[nodiscard]] bool walk_range(extent_map& extents, const byte_range& range, std::int64_t hole_piece,
                              const std::stop_token& stop, const job_progress& progress, Data&& data, Hole&& hole)
{
    constexpr auto read_size = static_cast<std::int64_t>(job_read_size);
    const std::int64_t end = range.end();
    const auto report = [&](std::int64_t at) {
        if (progress)
            progress(at - range.first, range.length);
    };
    for (std::int64_t at = range.first; at < end;) {
        if (stop.stop_requested())
            return false;
        const std::int64_t data_at = extents.next_data(at);
        while (at < data_at) {
            if (stop.stop_requested())
                return false;
            const std::int64_t length = std::min(data_at - at, hole_piece);
            hole(at, length);
            at += length;
            report(at);
        }
        if (at >= end)
            break;
        // Past `at` whenever at < end: a run the file system cannot place makes the
        // rest of the file data.
        const std::int64_t run_end = std::min(extents.data_run_end(at), end);
        while (at < run_end) {
            if (stop.stop_requested())
                return false;
            const std::int64_t length = std::min(run_end - at, read_size);
            data(at, length);
            at += length;
            report(at);
        }
    }
    return true;
}

}  // namespace vantrel
