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
    search(const byte_pattern& pattern, const search_request& request, std::size_t read_size, std::stop_token stop,
           const search_progress& progress)
        : read_size_(static_cast<std::int64_t>(read_size)),
          matcher_(pattern, stop),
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
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(read_size + pattern.length() - 1))
    {}

    search_result forward()
    {
        std::int64_t first = -1;
        walk([&](std::int64_t start) {
            first = start;
            return false;
        });
        if (first >= 0)
            return found(first);
        return cancelled_ ? cancelled() : not_found();
    }

    each_result each(const match_sink& found)
    {
        walk([&](std::int64_t start) { return found(byte_range{start, length_}); });
        return {cancelled_, reader_.bytes_read()};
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
    // A candidate start is checked place by place, so a read full of near matches
    // of a long pattern costs up to its starts times the pattern's length: 2 MiB
    // of "A" against 64 KiB of "a" with one "b" in the middle, ignoring case, took
    // minutes. Each read is searched in pieces of about this many such steps
    // (some tens of milliseconds at most), with a look at the stop token between.
    static constexpr std::size_t piece_work = std::size_t{1} << 22;

    // Starts in a hole handed over between two looks at the stop token.
    static constexpr std::int64_t hole_starts_between_looks = 1 << 16;

    // Hands `hit` the first byte of each match from start_ on, in order, until it
    // answers false or a stop comes (cancelled_ is then set).
    template <class Hit>
    void walk(Hit&& hit)
    {
        if (matcher_.stopped()) {
            cancelled_ = true;
            return;
        }
        const std::int64_t limit = within_.end();
        std::int64_t at = std::max(start_, within_.first);  // the first start not yet decided
        origin_ = at;
        total_ = std::max<std::int64_t>(limit - at, 0);
        while (at <= limit - length_) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return;
            }
            const std::int64_t data = extents_.next_data(at);
            if (data > at) {
                // [at, data) is a hole: a match lies inside it only when the pattern
                // matches zeros, and it can only reach into it by length - 1 bytes.
                if (zeros_match_ && !each_in_hole(at, std::min(data, limit) - length_, hit))
                    return;
                at = std::max(at, data - (length_ - 1));
                report(at - origin_);
                if (at > limit - length_)
                    break;
            }
            const std::int64_t end = std::min(limit, extents_.data_run_end(data) + (length_ - 1));
            if (!scan_forward(at, end, hit))
                return;
            at = end - (length_ - 1);
        }
    }

    // Hands `hit` every start from `first` to `last` (a pattern of zeros in a hole:
    // each is a match, none read); false when it answers false or a stop comes.
    template <class Hit>
    bool each_in_hole(std::int64_t first, std::int64_t last, Hit& hit)
    {
        for (std::int64_t start = first; start <= last; ++start) {
            if ((start - first) % hole_starts_between_looks == 0 && stop_.stop_requested()) {
                cancelled_ = true;
                return false;
            }
            if (!hit(start))
                return false;
        }
        return true;
    }

    // Hands `hit` each match starting in [from, to - length], reading [from, to);
    // false when it answers false or a stop comes. Each read ends at a multiple of
    // read_size_; the last length - 1 bytes of a read stay in the buffer before the
    // next one.
    template <class Hit>
    bool scan_forward(std::int64_t from, std::int64_t to, Hit& hit)
    {
        std::size_t carried = 0;
        for (std::int64_t at = from; at < to;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return false;
            }
            const std::int64_t read_end = std::min(to, (at / read_size_ + 1) * read_size_);
            const auto fresh = static_cast<std::size_t>(read_end - at);
            reader_.read_exactly(buffer_.get() + carried, fresh, at);
            const std::size_t held = carried + fresh;
            const std::int64_t buffer_at = at - static_cast<std::int64_t>(carried);
            for (std::size_t next = 0;;) {
                const std::size_t found = first_held(held, next);
                if (cancelled_)
                    return false;
                if (found == npos)
                    break;
                if (!hit(buffer_at + static_cast<std::int64_t>(found)))
                    return false;
                next = found + 1;
            }
            carried = std::min(held, matcher_.length() - 1);
            std::memmove(buffer_.get(), buffer_.get() + held - carried, carried);
            at = read_end;
            report(at - origin_);
        }
        return true;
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
            const std::int64_t read_start = std::max(from, (at - 1) / read_size_ * read_size_);
            const auto fresh = static_cast<std::size_t>(at - read_start);
            const std::int64_t next_start = std::max(from, read_start - read_size_);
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

    // The first match starting at `from` or after it in the buffer's first `held`
    // bytes; npos when there is none or a stop came between pieces (cancelled_ is
    // then set).
    std::size_t first_held(std::size_t held, std::size_t from)
    {
        const std::size_t length = matcher_.length();
        while (from + length <= held) {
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

    search_result found(std::int64_t offset) const
    {
        return {search_end::found, offset, reader_.bytes_read(), length_};
    }
    search_result not_found() const { return {search_end::not_found, -1, reader_.bytes_read()}; }
    search_result cancelled() const { return {search_end::cancelled, -1, reader_.bytes_read()}; }

    std::int64_t read_size_;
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
    return detail::find_in_file_in_reads(pattern, request, search_read_size, std::move(stop), progress);
}

each_result find_each_in_file(const byte_pattern& pattern, const search_request& request, std::stop_token stop,
                              const search_progress& progress, const match_sink& found)
{
    return detail::find_each_in_reads(pattern, request, search_read_size, std::move(stop), progress, found);
}

namespace detail {

search_result find_in_file_in_reads(const byte_pattern& pattern, const search_request& request, std::size_t read_size,
                                    std::stop_token stop, const search_progress& progress)
{
    search s(pattern, request, read_size, std::move(stop), progress);
    return request.direction == search_direction::forward ? s.forward() : s.backward();
}

each_result find_each_in_reads(const byte_pattern& pattern, const search_request& request, std::size_t read_size,
                               std::stop_token stop, const search_progress& progress, const match_sink& found)
{
    search s(pattern, request, read_size, std::move(stop), progress);
    return s.each(found);
}

}  // namespace detail

}  // namespace vantrel
