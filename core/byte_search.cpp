#include "core/byte_search.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/byte_matcher.h"
#include "core/file_extents.h"

namespace vantrel {

namespace {

constexpr std::size_t npos = byte_matcher::npos;

// One search: the loops over the data runs and over the reads within a run.
class search {
public:
    search(const byte_pattern& pattern, const search_request& request, std::stop_token stop,
           const search_progress& progress)
        : matcher_(pattern, stop),
          zeros_match_(pattern.matches_zeros()),
          length_(static_cast<std::int64_t>(pattern.length())),
          piece_starts_(std::max<std::size_t>(1, piece_work / pattern.length())),
          size_(std::max<std::int64_t>(request.file_size, 0)),
          within_(clipped(request.within.value_or(byte_range{0, size_}), size_)),
          start_(request.start),
          stop_(std::move(stop)),
          progress_(progress),
          reader_(request.fd),
          extents_(request.fd, size_, reader_),
          advice_(request.fd, request.direction == search_direction::forward),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(search_read_size + pattern.length() - 1))
    {}

    search_result forward()
    {
        if (matcher_.stopped())
            return cancelled();
        const std::int64_t limit = within_.end();
        std::int64_t at = std::max(start_, within_.first);  // the first start not yet decided
        origin_ = at;
        total_ = std::max<std::int64_t>(limit - at, 0);
        while (at <= limit - length_) {
            if (stop_.stop_requested())
                return cancelled();
            const std::int64_t data = extents_.next_data(at);
            if (data > at) {
                // [at, data) is a hole: a match lies inside it only when the pattern
                // matches zeros, and it can only reach into it by length - 1 bytes.
                if (zeros_match_ && data - at >= length_)
                    return found(at);
                at = std::max(at, data - (length_ - 1));
                report(at - origin_);
                if (at > limit - length_)
                    break;
            }
            const std::int64_t end = std::min(limit, extents_.data_run_end(data) + (length_ - 1));
            const std::int64_t hit = scan_forward(at, end);
            if (hit >= 0)
                return found(hit);
            if (cancelled_)
                return cancelled();
            at = end - (length_ - 1);
        }
        return not_found();
    }

    search_result backward()
    {
        if (matcher_.stopped())
            return cancelled();
        const std::int64_t first = within_.first;
        std::int64_t at = std::min(start_, within_.end() - length_);  // the last start not yet decided
        if (at < first)
            return not_found();
        origin_ = at + length_;
        total_ = origin_ - first;
        while (at >= first) {
            if (stop_.stop_requested())
                return cancelled();
            const std::int64_t data_end = extents_.data_end_before(at + length_);
            if (data_end < at + length_) {
                // [data_end, at + length) is a hole, as in forward().
                if (zeros_match_ && at + length_ - data_end >= length_)
                    return found(at);
                at = std::min(at, data_end - 1);
                report(origin_ - (at + length_));
                if (at < first)
                    break;
            }
            const std::int64_t low = std::max(first, extents_.data_start_at(data_end - 1) - (length_ - 1));
            const std::int64_t hit = scan_backward(low, at + length_);
            if (hit >= 0)
                return found(hit);
            if (cancelled_)
                return cancelled();
            at = low - 1;
        }
        return not_found();
    }

private:
    static constexpr std::int64_t read_size = static_cast<std::int64_t>(search_read_size);

    // A candidate start is checked place by place, so a read full of near matches
    // of a long pattern costs up to its starts times the pattern's length: 2 MiB
    // of "A" against 64 KiB of "a" with one "b" in the middle, ignoring case, took
    // minutes. Each read is searched in pieces of about this many such steps
    // (some tens of milliseconds at most), with a look at the stop token between.
    static constexpr std::size_t piece_work = std::size_t{1} << 22;

    // The first match starting in [from, to - length], reading [from, to); -1 if
    // none or cancelled. Each read ends at a multiple of read_size; the last
    // length - 1 bytes of a read stay in the buffer before the next one.
    std::int64_t scan_forward(std::int64_t from, std::int64_t to)
    {
        std::size_t carried = 0;
        for (std::int64_t at = from; at < to;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return -1;
            }
            const std::int64_t read_end = std::min(to, (at / read_size + 1) * read_size);
            const auto fresh = static_cast<std::size_t>(read_end - at);
            reader_.read_exactly(buffer_.get() + carried, fresh, at);
            const std::size_t held = carried + fresh;
            const std::size_t hit = first_held(held);
            if (hit != npos)
                return at - static_cast<std::int64_t>(carried) + static_cast<std::int64_t>(hit);
            if (cancelled_)
                return -1;
            carried = std::min(held, matcher_.length() - 1);
            std::memmove(buffer_.get(), buffer_.get() + held - carried, carried);
            at = read_end;
            report(at - origin_);
        }
        return -1;
    }

    // The last match starting in [from, to - length], reading [from, to) from its
    // end; -1 if none or cancelled. The first length - 1 bytes of a read follow
    // the one before it in the buffer.
    std::int64_t scan_backward(std::int64_t from, std::int64_t to)
    {
        std::size_t carried = 0;
        for (std::int64_t at = to; at > from;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return -1;
            }
            const std::int64_t read_start = std::max(from, (at - 1) / read_size * read_size);
            const auto fresh = static_cast<std::size_t>(at - read_start);
            const std::int64_t next_start = std::max(from, read_start - read_size);
            advice_.will_need(next_start, read_start - next_start);
            std::memmove(buffer_.get() + fresh, buffer_.get(), carried);
            reader_.read_exactly(buffer_.get(), fresh, read_start);
            const std::size_t held = fresh + carried;
            const std::size_t hit = last_held(held);
            if (hit != npos)
                return read_start + static_cast<std::int64_t>(hit);
            if (cancelled_)
                return -1;
            carried = std::min(held, matcher_.length() - 1);
            at = read_start;
            report(origin_ - at);
        }
        return -1;
    }

    // The first match in the buffer's first `held` bytes; npos when there is none
    // or a stop came between pieces (cancelled_ is then set).
    std::size_t first_held(std::size_t held)
    {
        const std::size_t length = matcher_.length();
        for (std::size_t from = 0; from + length <= held;) {
            const std::size_t to = std::min(held - length + 1, from + piece_starts_);  // starts [from, to)
            const std::size_t hit =
                matcher_.find_first(std::span<const std::uint8_t>(buffer_.get() + from, to - from + length - 1));
            if (hit != npos)
                return from + hit;
            from = to;
            if (from + length <= held && stop_.stop_requested()) {
                cancelled_ = true;
                return npos;
            }
        }
        return npos;
    }

    // The last match in the buffer's first `held` bytes, as first_held().
    std::size_t last_held(std::size_t held)
    {
        const std::size_t length = matcher_.length();
        if (held < length)
            return npos;
        for (std::size_t to = held - length + 1; to > 0;) {  // starts [from, to)
            const std::size_t from = to - std::min(to, piece_starts_);
            const std::size_t hit =
                matcher_.find_last(std::span<const std::uint8_t>(buffer_.get() + from, to - from + length - 1));
            if (hit != npos)
                return from + hit;
            to = from;
            if (to > 0 && stop_.stop_requested()) {
                cancelled_ = true;
                return npos;
            }
        }
        return npos;
    }

    void report(std::int64_t covered) const
    {
        if (progress_)
            progress_(std::clamp<std::int64_t>(covered, 0, total_), total_);
    }

    search_result found(std::int64_t offset) const { return {search_end::found, offset, reader_.bytes_read()}; }
    search_result not_found() const { return {search_end::not_found, -1, reader_.bytes_read()}; }
    search_result cancelled() const { return {search_end::cancelled, -1, reader_.bytes_read()}; }

    byte_matcher matcher_;
    bool zeros_match_;
    std::int64_t length_;
    std::size_t piece_starts_;  // starts searched between two looks at the stop token
    std::int64_t size_;
    byte_range within_;  // where matches may lie, inside the file
    std::int64_t start_;
    std::stop_token stop_;
    const search_progress& progress_;
    file_reader reader_;
    extent_map extents_;
    read_advice advice_;
    // A read and the bytes carried beside it; left uninitialized, as every byte
    // looked at is read first.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int64_t origin_ = 0;
    std::int64_t total_ = 0;
    bool cancelled_ = false;
};

}  // namespace

search_result find_in_file(const byte_pattern& pattern, const search_request& request, std::stop_token stop,
                           const search_progress& progress)
{
    search s(pattern, request, std::move(stop), progress);
    return request.direction == search_direction::forward ? s.forward() : s.backward();
}

}  // namespace vantrel
