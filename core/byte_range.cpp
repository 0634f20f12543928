/*
 * Reads a file range into a buffer by walking its data runs and holes: runs are read into the
 * matching part of the buffer, and holes are zero-filled without a read.
 */
#include "core/byte_range.h"

#include <limits>
#include <stdexcept>

#include "core/file_extents.h"
#include "core/range_walk.h"

namespace vantrel {

range_read_result read_range(int fd, const byte_range& range, std::span<std::uint8_t> into, std::stop_token stop,
                             const job_progress& progress)
{
    if (range.first < 0 || range.length < 0)
        throw std::invalid_argument("read_range: a negative offset or length");
    // The equal sizes make every piece of the range map into the buffer.
    if (static_cast<std::uint64_t>(range.length) != into.size())
        throw std::invalid_argument("read_range: the buffer's size differs from the range's length");
    file_reader reader(fd);
    extent_map extents(fd, range.end(), reader);
    const read_advice advice(fd, true);
    // Offsets are file positions; minus range.first they index the buffer.
    const auto part = [&](std::int64_t offset, std::int64_t length) {
        return into.subspan(static_cast<std::size_t>(offset - range.first), static_cast<std::size_t>(length));
    };
    const bool done = walk_range(
        extents, range, std::numeric_limits<std::int64_t>::max(), stop, progress,
        [&](std::int64_t offset, std::int64_t length) { reader.read_exactly(part(offset, length), offset); },
        [&](std::int64_t offset, std::int64_t length) { std::ranges::fill(part(offset, length), 0); });
    // An unfinished walk means a stop.
    return {!done, reader.bytes_read()};
}

}  // namespace vantrel
