#include "core/file_compare.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "core/errors.h"
#include "core/file_extents.h"
#include "core/system_calls.h"

namespace vantrel {

namespace {

// The first read of a search for a difference: a difference near where it
// starts (a header that differs) is found reading little of either file.
constexpr std::size_t first_read_size = 16 * 1024;

// Differences counted so far, and whether the last byte counted differed (a run
// that goes on into the next bytes counts once).
struct tally {
    std::int64_t bytes = 0;
    std::int64_t runs = 0;
    bool last_differs = false;
};

// The bytes of a chunk (< 256, so that byte-wide counters cannot overflow; a
// multiple of 16, the vector width) for count_differences.
constexpr std::size_t count_chunk = 240;

// Adds the differences of a[1, count_chunk] and b[1, count_chunk] to `t`, a[0]
// and b[0] being the bytes before them. A fixed length and byte-wide counters let
// the compiler turn the loop into vector code.
void count_chunk_differences(const std::uint8_t* a, const std::uint8_t* b, tally& t)
{
    std::uint8_t bytes = 0;
    std::uint8_t starts = 0;
    for (std::size_t j = 0; j < count_chunk; ++j) {
        const std::uint8_t differs = a[j + 1] != b[j + 1];
        const std::uint8_t before = a[j] != b[j];
        bytes += differs;
        starts += differs > before;
    }
    t.bytes += bytes;
    t.runs += starts;
}

// Adds the differences of a[0, n) and b[0, n) to `t`. A run starts at a differing
// byte whose predecessor does not differ. Counting a block runs near the speed of
// memory.
void count_differences(const std::uint8_t* a, const std::uint8_t* b, std::size_t n, tally& t)
{
    if (n == 0)
        return;
    const bool first = a[0] != b[0];
    t.bytes += first ? 1 : 0;
    t.runs += first && !t.last_differs ? 1 : 0;
    std::size_t i = 1;
    for (; i + count_chunk <= n; i += count_chunk)
        count_chunk_differences(a + i - 1, b + i - 1, t);
    for (; i < n; ++i) {
        const bool differs = a[i] != b[i];
        t.bytes += differs ? 1 : 0;
        t.runs += differs && a[i - 1] == b[i - 1] ? 1 : 0;
    }
    t.last_differs = a[n - 1] != b[n - 1];
}

// The first position where a[0, n) and b[0, n) differ (they do).
std::size_t first_mismatch(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    return static_cast<std::size_t>(std::mismatch(a, a + n, b).first - a);
}

// The last position where a[0, n) and b[0, n) differ (they do).
std::size_t last_mismatch(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    const auto from_end = std::mismatch(std::make_reverse_iterator(a + n), std::make_reverse_iterator(a),
                                        std::make_reverse_iterator(b + n));
    return static_cast<std::size_t>(from_end.first.base() - a) - 1;
}

// The first position where a[0, n) and b[0, n) are equal; n when none is.
std::size_t first_match(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    std::size_t i = 0;
    while (i < n && a[i] != b[i])
        ++i;
    return i;
}

// The last position where a[0, n) and b[0, n) are equal; n when none is.
std::size_t last_match(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    for (std::size_t i = n; i > 0; --i) {
        if (a[i - 1] == b[i - 1])
            return i - 1;
    }
    return n;
}

// Bytes of a file that are all data or all hole.
struct run {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    bool data = false;
};

// One file of the pair: its reader, its map of holes, its read-ahead advice and
// the buffer its bytes are read into.
class side {
public:
    side(int fd, std::int64_t size, bool forward, std::size_t block_size)
        : size_(size),
          reader_(fd),
          extents_(fd, size, reader_),
          advice_(fd, forward),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(block_size))
    {}
    side(const side&) = delete;
    side& operator=(const side&) = delete;

    // The run that holds byte `at` (at < size), from `at` on: it may have begun
    // earlier. The run last found is kept, as the other file's runs cut a scan's
    // way through this one's more often than its own edges do.
    run run_from(std::int64_t at)
    {
        if (at >= known_.begin && at < known_.end)
            return known_;
        const std::int64_t data = extents_.next_data(at);
        known_ = data > at ? run{at, data, false} : run{at, extents_.data_run_end(at), true};
        return known_;
    }

    // The run that holds byte `to` - 1 (0 < to <= size), up to `to`.
    run run_before(std::int64_t to)
    {
        if (to - 1 >= known_.begin && to - 1 < known_.end)
            return known_;
        const std::int64_t data_end = extents_.data_end_before(to);
        known_ = data_end < to ? run{data_end, to, false} : run{extents_.data_start_at(to - 1), to, true};
        return known_;
    }

    // Puts the file's bytes [at, at + n) in the buffer: read where `data`, zeros
    // where a hole (the zeros stay from one block to the next).
    const std::uint8_t* load(std::int64_t at, std::size_t n, bool data)
    {
        if (data) {
            reader_.read_exactly(buffer_.get(), n, at);
            zeroed_ = 0;
        } else if (zeroed_ < n) {
            std::memset(buffer_.get(), 0, n);
            zeroed_ = n;
        }
        return buffer_.get();
    }

    // Asks the kernel for [offset, offset + length) ahead of a backward read.
    void will_need(std::int64_t offset, std::int64_t length) const { advice_.will_need(offset, length); }

    // Reads the file's last byte: the file shrank when it is gone (read_beyond_end).
    void check_end()
    {
        std::uint8_t last = 0;
        reader_.read_exactly(&last, 1, size_ - 1);
    }

    [[nodiscard]] std::int64_t bytes_read() const { return reader_.bytes_read(); }

private:
    std::int64_t size_;
    file_reader reader_;
    extent_map extents_;
    read_advice advice_;
    // Left uninitialized: every byte looked at is read or zeroed first.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t zeroed_ = 0;  // leading bytes of the buffer known to be zeros
    run known_;
};

// Bytes [begin, end) over which each file is all data or all hole.
struct stretch {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    bool data_a = false;
    bool data_b = false;
    [[nodiscard]] bool any_data() const { return data_a || data_b; }
};

// One comparison: the loops over the stretches and over the reads within one.
// Offsets below `common_` lie in both files; from there to `pair_end_`, only in
// the longer one. The reads start at `first_read` bytes (at most the block size)
// and each is twice the last, up to the block size; each read ends (forward) or
// starts (backward) at a multiple of its own size.
class comparison {
public:
    comparison(const compared_files& files, std::size_t block_size, std::size_t first_read, bool forward,
               std::stop_token stop, const job_progress& progress)
        : size_a_(std::max<std::int64_t>(files.size_a, 0)),
          size_b_(std::max<std::int64_t>(files.size_b, 0)),
          common_(std::min(size_a_, size_b_)),
          pair_end_(std::max(size_a_, size_b_)),
          block_(static_cast<std::int64_t>(block_size)),
          read_size_(static_cast<std::int64_t>(std::min(first_read, block_size))),
          stop_(std::move(stop)),
          progress_(progress),
          a_(files.fd_a, size_a_, forward, block_size),
          b_(files.fd_b, size_b_, forward, block_size)
    {}

    difference_result forward(std::int64_t start)
    {
        const std::int64_t from = std::max<std::int64_t>(start, 0);
        if (stop_.stop_requested())
            return {compare_end::cancelled, -1, 0, 0};
        if (from >= pair_end_)
            return not_found();
        origin_ = from;
        total_ = pair_end_ - from;
        for (std::int64_t at = from; at < common_;) {
            if (stop_.stop_requested())
                return cancelled();
            const stretch s = stretch_from(at, common_);
            if (s.any_data()) {
                const std::int64_t hit = first_difference_in(s);
                if (hit >= 0)
                    return found(hit);
                if (cancelled_)
                    return cancelled();
            } else if (seek_equal_) {
                return found(s.begin);  // a hole in both: equal bytes
            } else {
                report(s.end - origin_);
            }
            at = s.end;
        }
        if (common_ < pair_end_ && !seek_equal_) {
            longer().check_end();
            report(total_);
            return found(std::max(from, common_));
        }
        return not_found();
    }

    difference_result backward(std::int64_t start)
    {
        std::int64_t from = std::min(start, pair_end_ - 1);
        if (stop_.stop_requested())
            return {compare_end::cancelled, -1, 0, 0};
        if (from < 0)
            return not_found();
        origin_ = from + 1;
        total_ = origin_;
        if (from >= common_) {
            if (!seek_equal_) {
                longer().check_end();
                report(total_);
                return found(from);
            }
            from = common_ - 1;  // the longer file's tail holds no equal byte
        }
        for (std::int64_t to = from + 1; to > 0;) {
            if (stop_.stop_requested())
                return cancelled();
            const stretch s = stretch_before(to, 0);
            if (s.any_data()) {
                const std::int64_t hit = last_difference_in(s);
                if (hit >= 0)
                    return found(hit);
                if (cancelled_)
                    return cancelled();
            } else if (seek_equal_) {
                return found(s.end - 1);  // a hole in both: equal bytes
            } else {
                report(origin_ - s.begin);
            }
            to = s.begin;
        }
        return not_found();
    }

    // What forward() and backward() look for from now on: a differing byte (the
    // default) or an equal one.
    void seek_equal(bool equal) { seek_equal_ = equal; }

    // Whether the byte at `at` (0 <= at < the pair's end) differs.
    bool differs_at(std::int64_t at)
    {
        if (at >= common_)
            return true;
        const stretch s = stretch_from(at, at + 1);
        return *a_.load(at, 1, s.data_a) != *b_.load(at, 1, s.data_b);
    }

    compare_summary summarize(std::int64_t from, std::int64_t to)
    {
        compare_summary out;
        out.size_a = size_a_;
        out.size_b = size_b_;
        if (stop_.stop_requested()) {
            out.cancelled = true;
            return out;
        }
        const std::int64_t low = std::clamp<std::int64_t>(from, 0, pair_end_);
        const std::int64_t high = std::clamp<std::int64_t>(to, low, pair_end_);
        const std::int64_t both_end = std::clamp(common_, low, high);
        origin_ = low;
        total_ = high - low;
        tally t;  // a run that crosses `low` starts there
        std::int64_t first = -1;
        for (std::int64_t at = low; at < both_end && !cancelled_;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                break;
            }
            const stretch s = stretch_from(at, both_end);
            if (s.any_data()) {
                count_in(s, t, first);
            } else {
                t.last_differs = false;
                report(s.end - origin_);
            }
            at = s.end;
        }
        if (cancelled_) {
            out.cancelled = true;
        } else {
            if (high > both_end) {
                longer().check_end();
                if (first < 0)
                    first = both_end;
                t.bytes += high - both_end;
                t.runs += t.last_differs ? 0 : 1;
                report(total_);
            }
            out.equal = t.bytes == 0;
            out.first_difference = first;
            out.differing_bytes = t.bytes;
            out.differing_runs = t.runs;
        }
        out.bytes_read_a = a_.bytes_read();
        out.bytes_read_b = b_.bytes_read();
        return out;
    }

private:
    stretch stretch_from(std::int64_t at, std::int64_t limit)
    {
        const run in_a = a_.run_from(at);
        const run in_b = b_.run_from(at);
        return {at, std::min({limit, in_a.end, in_b.end}), in_a.data, in_b.data};
    }

    stretch stretch_before(std::int64_t to, std::int64_t limit)
    {
        const run in_a = a_.run_before(to);
        const run in_b = b_.run_before(to);
        return {std::max({limit, in_a.begin, in_b.begin}), to, in_a.data, in_b.data};
    }

    // The first differing byte of `s`; -1 if none or cancelled.
    std::int64_t first_difference_in(const stretch& s)
    {
        for (std::int64_t at = s.begin; at < s.end;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return -1;
            }
            const std::int64_t read_end = std::min(s.end, (at / read_size_ + 1) * read_size_);
            grow_reads();
            const auto n = static_cast<std::size_t>(read_end - at);
            const std::uint8_t* a = a_.load(at, n, s.data_a);
            const std::uint8_t* b = b_.load(at, n, s.data_b);
            if (seek_equal_) {
                const std::size_t equal = first_match(a, b, n);
                if (equal < n)
                    return at + static_cast<std::int64_t>(equal);
            } else if (std::memcmp(a, b, n) != 0) {
                return at + static_cast<std::int64_t>(first_mismatch(a, b, n));
            }
            at = read_end;
            report(at - origin_);
        }
        return -1;
    }

    // The last differing byte of `s`; -1 if none or cancelled. Read from its end.
    std::int64_t last_difference_in(const stretch& s)
    {
        for (std::int64_t at = s.end; at > s.begin;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return -1;
            }
            const std::int64_t read_start = std::max(s.begin, (at - 1) / read_size_ * read_size_);
            grow_reads();
            const auto n = static_cast<std::size_t>(at - read_start);
            const std::int64_t next_start = std::max(s.begin, read_start - read_size_);
            if (s.data_a)
                a_.will_need(next_start, read_start - next_start);
            if (s.data_b)
                b_.will_need(next_start, read_start - next_start);
            const std::uint8_t* a = a_.load(read_start, n, s.data_a);
            const std::uint8_t* b = b_.load(read_start, n, s.data_b);
            if (seek_equal_) {
                const std::size_t equal = last_match(a, b, n);
                if (equal < n)
                    return read_start + static_cast<std::int64_t>(equal);
            } else if (std::memcmp(a, b, n) != 0) {
                return read_start + static_cast<std::int64_t>(last_mismatch(a, b, n));
            }
            at = read_start;
            report(origin_ - at);
        }
        return -1;
    }

    // Counts the differences of `s` into `t`, and sets `first` at the first one
    // while it is -1. Stops early when cancelled (cancelled_ set).
    void count_in(const stretch& s, tally& t, std::int64_t& first)
    {
        for (std::int64_t at = s.begin; at < s.end;) {
            if (stop_.stop_requested()) {
                cancelled_ = true;
                return;
            }
            const std::int64_t read_end = std::min(s.end, (at / read_size_ + 1) * read_size_);
            grow_reads();
            const auto n = static_cast<std::size_t>(read_end - at);
            const std::uint8_t* a = a_.load(at, n, s.data_a);
            const std::uint8_t* b = b_.load(at, n, s.data_b);
            const std::int64_t before = t.bytes;
            count_differences(a, b, n, t);
            if (first < 0 && t.bytes > before)
                first = at + static_cast<std::int64_t>(first_mismatch(a, b, n));
            at = read_end;
            report(at - origin_);
        }
    }

    side& longer() { return size_a_ > size_b_ ? a_ : b_; }

    void grow_reads() { read_size_ = std::min(read_size_ * 2, block_); }

    void report(std::int64_t covered) const
    {
        if (progress_)
            progress_(std::clamp<std::int64_t>(covered, 0, total_), total_);
    }

    difference_result found(std::int64_t offset) const
    {
        return {compare_end::found, offset, a_.bytes_read(), b_.bytes_read()};
    }
    difference_result not_found() const { return {compare_end::not_found, -1, a_.bytes_read(), b_.bytes_read()}; }
    difference_result cancelled() const { return {compare_end::cancelled, -1, a_.bytes_read(), b_.bytes_read()}; }

    std::int64_t size_a_;
    std::int64_t size_b_;
    std::int64_t common_;
    std::int64_t pair_end_;
    std::int64_t block_;
    std::int64_t read_size_;
    std::stop_token stop_;
    const job_progress& progress_;
    side a_;
    side b_;
    std::int64_t origin_ = 0;
    std::int64_t total_ = 0;
    bool cancelled_ = false;
    bool seek_equal_ = false;
};

void require_block_size(std::size_t block_size)
{
    if (block_size == 0)
        throw std::invalid_argument("the comparison's block size must be more than 0");
}

}  // namespace

difference_result find_difference(const difference_request& request, std::stop_token stop, const job_progress& progress)
{
    return detail::find_difference_in_blocks(request, job_read_size, std::move(stop), progress);
}

compare_summary summarize_comparison(const summary_request& request, std::stop_token stop, const job_progress& progress)
{
    return detail::summarize_in_blocks(request, job_read_size, std::move(stop), progress);
}

difference_result find_difference_run(const difference_request& request, std::stop_token stop,
                                      const job_progress& progress)
{
    return detail::find_run_in_blocks(request, job_read_size, std::move(stop), progress);
}

page_run difference_run_at(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t index)
{
    const std::size_t length = std::max(a.size(), b.size());
    const auto differs = [&](std::size_t i) { return i >= a.size() || i >= b.size() || a[i] != b[i]; };
    if (index >= length || !differs(index))
        return {};
    std::size_t begin = index;
    while (begin > 0 && differs(begin - 1))
        --begin;
    std::size_t end = index + 1;
    while (end < length && differs(end))
        ++end;
    return {begin, end};
}

namespace detail {

difference_result find_difference_in_blocks(const difference_request& request, std::size_t block_size,
                                            std::stop_token stop, const job_progress& progress)
{
    require_block_size(block_size);
    const bool forward = request.direction == search_direction::forward;
    comparison c(request.files, block_size, first_read_size, forward, std::move(stop), progress);
    return forward ? c.forward(request.start) : c.backward(request.start);
}

difference_result find_run_in_blocks(const difference_request& request, std::size_t block_size, std::stop_token stop,
                                     const job_progress& progress)
{
    require_block_size(block_size);
    const bool forward = request.direction == search_direction::forward;
    const std::int64_t pair_end = std::max<std::int64_t>({request.files.size_a, request.files.size_b, 0});
    comparison c(request.files, block_size, first_read_size, forward, std::move(stop), progress);
    if (forward) {
        std::int64_t from = std::max<std::int64_t>(request.start, 0);
        // Inside a run that began before the start: its end is passed first.
        if (from > 0 && from < pair_end && c.differs_at(from - 1)) {
            c.seek_equal(true);
            const difference_result equal = c.forward(from);
            if (equal.end != compare_end::found)
                return equal;
            from = equal.offset;
            c.seek_equal(false);
        }
        return c.forward(from);
    }
    const difference_result last = c.backward(request.start);
    if (last.end != compare_end::found)
        return last;
    // The run that holds it begins after the last equal byte before it.
    c.seek_equal(true);
    difference_result equal = c.backward(last.offset);
    if (equal.end == compare_end::cancelled)
        return equal;
    equal.offset = equal.end == compare_end::found ? equal.offset + 1 : 0;
    equal.end = compare_end::found;
    return equal;
}

compare_summary summarize_in_blocks(const summary_request& request, std::size_t block_size, std::stop_token stop,
                                    const job_progress& progress)
{
    require_block_size(block_size);
    // A count goes through the whole range whatever it finds: no read is made
    // smaller for it.
    comparison c(request.files, block_size, block_size, true, std::move(stop), progress);
    return c.summarize(request.from, request.to);
}

}  // namespace detail

}  // namespace vantrel
