#pragma once
// A range of bytes of a file (a selection, the bytes a copy or the checksums
// read), and the long job that reads one into memory for a copy. A range is two
// numbers whatever its length: a selection of 1 byte and one of 512 GiB cost the
// same.

#include <algorithm>
#include <cstdint>
#include <span>
#include <stop_token>

#include "core/long_job.h"

namespace vantrel {

// The bytes [first, first + length) of a file. A range with length <= 0 is empty.
struct byte_range {
    std::int64_t first = 0;
    std::int64_t length = 0;

    [[nodiscard]] constexpr bool empty() const { return length <= 0; }
    // One past the last byte.
    [[nodiscard]] constexpr std::int64_t end() const { return first + length; }
    // The last byte; of a range that is not empty.
    [[nodiscard]] constexpr std::int64_t last() const { return first + length - 1; }
    [[nodiscard]] constexpr bool contains(std::int64_t offset) const { return offset >= first && offset < end(); }

    friend bool operator==(const byte_range&, const byte_range&) = default;
};

// The bytes from `anchor` to `cursor`, both included, whichever comes first: the
// selection a shift-click or shift-move makes.
[[nodiscard]] constexpr byte_range range_between(std::int64_t anchor, std::int64_t cursor)
{
    const std::int64_t first = std::min(anchor, cursor);
    return {first, std::max(anchor, cursor) - first + 1};
}

// The part of `range` inside a file of `file_size` bytes; empty (at the nearer
// end of the file) when they have no byte in common.
[[nodiscard]] constexpr byte_range clipped(const byte_range& range, std::int64_t file_size)
{
    const std::int64_t first = std::clamp<std::int64_t>(range.first, 0, std::max<std::int64_t>(file_size, 0));
    const std::int64_t end = std::clamp<std::int64_t>(range.end(), first, std::max<std::int64_t>(file_size, 0));
    return {first, end - first};
}

// The most bytes a copy takes: the window refuses a larger selection, so that a
// copy holds at most this in memory, and its text a few times as much.
inline constexpr std::int64_t copy_limit = 16 << 20;

// How a read_range ended.
struct range_read_result {
    // Stopped by the token before the whole range was read; what the buffer holds
    // is then unspecified.
    bool cancelled = false;
    // Bytes read from the file; the holes given as zeros are not read.
    std::int64_t bytes_read = 0;
};

// Reads `range` of the borrowed descriptor `fd` into `into` (range.length
// bytes, with into.size() equal to it) with preads of up to job_read_size bytes
// straight into `into`, giving the holes of a sparse file as zeros without
// reading them. Looks at `stop` before each read (a cancelled read ends within
// one read) and reports progress after each read and each hole, counted from
// range.first. A negative first or length, or a buffer of another size, throws
// std::invalid_argument. Throws io_error: from a failed read's errno, or "Read
// beyond end of file" when the file ends before range.end() (it shrank).
[[nodiscard]] range_read_result read_range(int fd, const byte_range& range, std::span<std::uint8_t> into,
                                           std::stop_token stop = {}, const job_progress& progress = {});

}  // namespace vantrel
