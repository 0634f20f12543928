#include "core/file_extents.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/record_file.h"
#include "core/system_calls.h"

namespace vantrel {

namespace {

// The first distance probed below an offset: a file system's block.
constexpr std::int64_t probe_step = 4096;

}  // namespace

void file_reader::read_exactly(std::span<std::uint8_t> into, std::int64_t offset)
{
    read_exactly_at(fd_, into, offset);
    bytes_read_ += static_cast<std::int64_t>(into.size());
}

std::int64_t extent_map::next_data(std::int64_t from)
{
    if (!holes_known_)
        return from;
    const off_t found = system_calls::current().lseek(fd_, static_cast<off_t>(from), SEEK_DATA);
    if (found >= 0)
        return std::min<std::int64_t>(found, size_);
    if (errno == ENXIO)
        return no_data_after(from);
    holes_known_ = false;
    return from;
}

std::int64_t extent_map::data_run_end(std::int64_t data)
{
    if (!holes_known_)
        return size_;
    const std::int64_t hole = next_hole(data);
    if (hole <= data)
        holes_known_ = false;
    return holes_known_ ? hole : size_;
}

std::int64_t extent_map::data_end_before(std::int64_t to)
{
    if (!holes_known_ || next_data(to - 1) == to - 1)
        return to;
    // One past the last data byte L: next_data(y) < to exactly while y <= L.
    const std::optional<std::int64_t> end =
        boundary_below(to - 1, [this, to](std::int64_t y) -> std::optional<std::int64_t> {
            const std::int64_t data = next_data(y);
            if (data < to)
                return data;
            return std::nullopt;
        });
    return end.value_or(to);
}

std::int64_t extent_map::data_start_at(std::int64_t last)
{
    if (!holes_known_)
        return 0;
    // The run's start S: a hole lies between y and `last` exactly while y < S.
    const std::optional<std::int64_t> start =
        boundary_below(last, [this, last](std::int64_t y) -> std::optional<std::int64_t> {
            const std::int64_t hole = next_hole(y);
            if (hole <= last)
                return hole;
            return std::nullopt;
        });
    if (!start)
        return 0;
    // The byte before the run is a hole, as SEEK_DATA must agree.
    if (*start > 0 && next_data(*start - 1) == *start - 1) {
        holes_known_ = false;
        return 0;
    }
    return *start;
}

// The first hole at `from` or after it (from itself when it lies in one).
std::int64_t extent_map::next_hole(std::int64_t from)
{
    const off_t found = system_calls::current().lseek(fd_, static_cast<off_t>(from), SEEK_HOLE);
    if (found >= from)
        return std::min<std::int64_t>(found, size_);
    // Past the end: the file shrank, which the reads will report.
    if (found < 0 && errno == ENXIO)
        return size_;
    holes_known_ = false;
    return size_;
}

// The boundary B at or below `top` where `holds(y)` stops holding: it holds for
// every y below B and for none from B to `top`. Where it holds it gives a witness
// w, y <= w < B, that narrows the search. Looked for below `top` in steps that
// double, then halved: the cost grows with top - B, not with the file. Nothing
// when the file system's answers stopped being trusted meanwhile.
template <class Probe>
std::optional<std::int64_t> extent_map::boundary_below(std::int64_t top, Probe holds)
{
    std::int64_t high = top;  // at or after B
    std::int64_t low = -1;    // before B
    const auto narrow = [&](std::int64_t y) {
        const std::optional<std::int64_t> witness = holds(y);
        if (witness)
            low = std::max(y, *witness);
        else
            high = y;
        return holes_known_;
    };
    for (std::int64_t step = probe_step; low < 0 && high > 0; step *= 2) {
        if (!narrow(std::max<std::int64_t>(0, top - step)))
            return std::nullopt;
    }
    while (high - low > 1) {
        if (!narrow(low + (high - low) / 2))
            return std::nullopt;
    }
    return high;
}

// No data at `from` or after it: a hole up to the end, or a file that shrank
// (read_beyond_end), or a file system that answers ENXIO for data it has (a byte
// that is not zero shows it; the file is then all data).
std::int64_t extent_map::no_data_after(std::int64_t from)
{
    if (!end_checked_) {
        std::uint8_t last = 0;
        reader_.read_exactly(&last, 1, size_ - 1);
        end_checked_ = true;
        end_is_zero_ = last == 0;
    }
    if (!end_is_zero_) {
        holes_known_ = false;
        return from;
    }
    return size_;
}

read_advice::read_advice(int fd, bool forward) : fd_(fd)
{
    if (forward)
        (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

read_advice::~read_advice()
{
    (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_NORMAL);
}

void read_advice::will_need(std::int64_t offset, std::int64_t length) const
{
    if (length > 0)
        (void)::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_WILLNEED);
}

}  // namespace vantrel
