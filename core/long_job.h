#pragma once
// What the long jobs over the open file share (the byte search, checksums, the
// comparison of two files, the file map): each is a plain routine over a borrowed
// descriptor and a range, run on a worker thread by the window, told to stop by a
// std::stop_token and telling its progress through a job_progress. Each reads with
// large preads into one buffer reused for the whole job (file_extents.h) and skips
// the holes of a sparse file.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vantrel {

// Told how far a job has come, on the job's thread, after each read and each hole
// it skips: `covered` of the `total` bytes it goes through.
using job_progress = std::function<void(std::int64_t covered, std::int64_t total)>;

// Bytes of one read. A job's buffer, its one large allocation, holds one read.
inline constexpr std::size_t job_read_size = 2 << 20;

}  // namespace vantrel
