#include "core/byte_search.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/record_file.h"
#include "core/system_calls.h"

namespace vantrel {

namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Starts looked at together before the first one is looked at alone. The loop over
// one block has no branch, so the compiler turns it into vector instructions; a
// block with a candidate in it is looked at again start by start.
constexpr std::size_t block = 256;

// The sets of bytes a filter place may allow, each tested so that such a loop
// vectorizes: distance() is 0 exactly where the byte is in the set.

// One byte.
struct one_byte {
    std::uint8_t a;
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const { return x ^ a; }
};

// Two bytes that differ in one bit, as most case pairs do ("A" 41, "a" 61).
struct masked_byte {
    std::uint8_t mask;   // the bit they differ in
    std::uint8_t value;  // either of them with that bit set
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const { return (x | mask) ^ value; }
};

// Any two bytes.
struct two_bytes {
    std::uint8_t a;
    std::uint8_t b;
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const
    {
        return std::min(static_cast<std::uint8_t>(x ^ a), static_cast<std::uint8_t>(x ^ b));
    }
};

// Whether one of the `block` starts from `first` (the bytes at the first filter
// place) and `second` (those at the second) has both its bytes in the sets.
template <class Set>
bool block_has_candidate(const std::uint8_t* first, const std::uint8_t* second, Set first_set, Set second_set)
{
    std::uint8_t least = 0xFF;
    for (std::size_t k = 0; k < block; ++k)
        least =
            std::min(least, static_cast<std::uint8_t>(first_set.distance(first[k]) | second_set.distance(second[k])));
    return least == 0;
}

// The first of `blocks` blocks of starts from `first` and `second` that holds a
// candidate, or `blocks` when none does. A loop of its own, so that it keeps its
// values in registers.
template <class Set>
std::size_t first_candidate_block(const std::uint8_t* first, const std::uint8_t* second, std::size_t blocks,
                                  Set first_set, Set second_set)
{
    for (std::size_t b = 0; b < blocks; ++b) {
        if (block_has_candidate(first + b * block, second + b * block, first_set, second_set))
            return b;
    }
    return blocks;
}

// The last of `blocks` blocks of starts from `first` and `second` that holds a
// candidate, or `blocks` when none does.
template <class Set>
std::size_t last_candidate_block(const std::uint8_t* first, const std::uint8_t* second, std::size_t blocks,
                                 Set first_set, Set second_set)
{
    for (std::size_t b = blocks; b-- > 0;) {
        if (block_has_candidate(first + b * block, second + b * block, first_set, second_set))
            return b;
    }
    return blocks;
}

// How a filter place's set is tested, cheapest first: one byte, two that differ
// in one bit, any two; more than two bytes have no vector test.
enum class set_test {
    one_byte,
    masked,
    two_bytes,
    none
};

set_test test_for(const std::vector<std::uint8_t>& set)
{
    if (set.size() == 1)
        return set_test::one_byte;
    if (set.size() > 2)
        return set_test::none;
    const unsigned differ = set.front() ^ set.back();
    return (differ & (differ - 1)) == 0 ? set_test::masked : set_test::two_bytes;
}

// Finds the pattern in a buffer. A byte string of one byte is found with memchr
// and memrchr. Any other pattern is found by a filter on two of its places whose
// sets are the cheapest to test, as far apart as such places are (the first and
// the last byte of an exact pattern), and every start that passes is checked
// whole. A pattern whose every place allows more than two bytes is filtered on
// its first place, one start at a time.
class matcher {
public:
    explicit matcher(const byte_pattern& pattern) : pattern_(pattern), length_(pattern.length())
    {
        std::vector<std::vector<std::uint8_t>> sets;
        for (std::size_t p = 0; p < length_; ++p)
            sets.push_back(pattern.bytes_at(p));
        if (pattern.is_exact()) {
            for (const auto& set : sets)
                exact_.push_back(set.front());
        }
        choose_filter(sets);
        first_set_ = sets[first_place_];
        second_set_ = sets[second_place_];
        for (const std::uint8_t byte : first_set_)
            allowed_first_[byte] = true;
    }

    [[nodiscard]] std::size_t length() const { return length_; }

    // The first start from which `size` bytes at `data` hold a match; npos if none.
    [[nodiscard]] std::size_t find_first(const std::uint8_t* data, std::size_t size) const
    {
        if (size < length_)
            return npos;
        if (exact_.size() == 1)
            return found_at(std::memchr(data, exact_.front(), size), data);
        switch (filter_) {
        case set_test::one_byte: return first_filtered(data, size, one_set(first_set_), one_set(second_set_));
        case set_test::masked: return first_filtered(data, size, masked_set(first_set_), masked_set(second_set_));
        case set_test::two_bytes: return first_filtered(data, size, pair_set(first_set_), pair_set(second_set_));
        case set_test::none: break;
        }
        for (std::size_t i = 0; i + length_ <= size; ++i) {
            if (allowed_first_[data[i + first_place_]] && matches_at(data + i))
                return i;
        }
        return npos;
    }

    // The last start from which `size` bytes at `data` hold a match; npos if none.
    [[nodiscard]] std::size_t find_last(const std::uint8_t* data, std::size_t size) const
    {
        if (size < length_)
            return npos;
        if (exact_.size() == 1)
            return found_at(::memrchr(data, exact_.front(), size), data);
        switch (filter_) {
        case set_test::one_byte: return last_filtered(data, size, one_set(first_set_), one_set(second_set_));
        case set_test::masked: return last_filtered(data, size, masked_set(first_set_), masked_set(second_set_));
        case set_test::two_bytes: return last_filtered(data, size, pair_set(first_set_), pair_set(second_set_));
        case set_test::none: break;
        }
        for (std::size_t i = size - length_ + 1; i-- > 0;) {
            if (allowed_first_[data[i + first_place_]] && matches_at(data + i))
                return i;
        }
        return npos;
    }

private:
    static std::size_t found_at(const void* hit, const std::uint8_t* data)
    {
        return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
    }

    static one_byte one_set(const std::vector<std::uint8_t>& set) { return one_byte{set.front()}; }

    static masked_byte masked_set(const std::vector<std::uint8_t>& set)
    {
        const auto mask = static_cast<std::uint8_t>(set.front() ^ set.back());
        return masked_byte{mask, static_cast<std::uint8_t>(set.front() | mask)};
    }

    static two_bytes pair_set(const std::vector<std::uint8_t>& set) { return two_bytes{set.front(), set.back()}; }

    // The first of the places cheapest to test, and the last of those cheapest
    // among the rest; the filter tests both as the dearer of the two needs.
    void choose_filter(const std::vector<std::vector<std::uint8_t>>& sets)
    {
        for (std::size_t p = 0; p < sets.size(); ++p) {
            if (test_for(sets[p]) < test_for(sets[first_place_]))
                first_place_ = p;
        }
        second_place_ = first_place_;
        for (std::size_t p = sets.size(); p-- > 0;) {
            if (p != first_place_ && test_for(sets[p]) != set_test::none &&
                (second_place_ == first_place_ || test_for(sets[p]) < test_for(sets[second_place_])))
                second_place_ = p;
        }
        filter_ = std::max(test_for(sets[first_place_]), test_for(sets[second_place_]));
    }

    [[nodiscard]] bool matches_at(const std::uint8_t* at) const
    {
        if (!exact_.empty())
            return std::memcmp(at, exact_.data(), length_) == 0;
        return pattern_.matches(std::span<const std::uint8_t>(at, length_));
    }

    template <class Set>
    [[nodiscard]] bool candidate_at(const std::uint8_t* at, Set first_set, Set second_set) const
    {
        return first_set.distance(at[first_place_]) == 0 && second_set.distance(at[second_place_]) == 0 &&
               matches_at(at);
    }

    template <class Set>
    [[nodiscard]] std::size_t first_filtered(const std::uint8_t* data, std::size_t size, Set first_set,
                                             Set second_set) const
    {
        const std::size_t starts = size - length_ + 1;
        const std::size_t blocks = starts / block;
        for (std::size_t b = 0; b < blocks; ++b) {
            b += first_candidate_block(data + b * block + first_place_, data + b * block + second_place_, blocks - b,
                                       first_set, second_set);
            if (b == blocks)
                break;
            for (std::size_t k = b * block; k < (b + 1) * block; ++k) {
                if (candidate_at(data + k, first_set, second_set))
                    return k;
            }
        }
        for (std::size_t k = blocks * block; k < starts; ++k) {
            if (candidate_at(data + k, first_set, second_set))
                return k;
        }
        return npos;
    }

    template <class Set>
    [[nodiscard]] std::size_t last_filtered(const std::uint8_t* data, std::size_t size, Set first_set,
                                            Set second_set) const
    {
        // Whole blocks end at the last start; the starts before them are left over.
        const std::size_t starts = size - length_ + 1;
        const std::size_t left_over = starts % block;
        const std::uint8_t* first = data + left_over + first_place_;
        const std::uint8_t* second = data + left_over + second_place_;
        for (std::size_t blocks = starts / block; blocks > 0;) {
            const std::size_t b = last_candidate_block(first, second, blocks, first_set, second_set);
            if (b == blocks)
                break;
            for (std::size_t k = left_over + (b + 1) * block; k-- > left_over + b * block;) {
                if (candidate_at(data + k, first_set, second_set))
                    return k;
            }
            blocks = b;
        }
        for (std::size_t k = left_over; k-- > 0;) {
            if (candidate_at(data + k, first_set, second_set))
                return k;
        }
        return npos;
    }

    const byte_pattern& pattern_;
    std::size_t length_;
    std::vector<std::uint8_t> exact_;  // the bytes of an exact pattern; empty otherwise
    std::size_t first_place_ = 0;
    std::size_t second_place_ = 0;
    set_test filter_ = set_test::none;
    std::vector<std::uint8_t> first_set_;
    std::vector<std::uint8_t> second_set_;
    std::array<bool, 256> allowed_first_{};
};

// Reads through the system-call seam, counting the bytes.
class file_reader {
public:
    explicit file_reader(int fd) : fd_(fd) {}

    // Reads `length` bytes at `offset` into `into`. The file ending first: the
    // file shrank under the search (read_beyond_end).
    void read_exactly(std::uint8_t* into, std::size_t length, std::int64_t offset)
    {
        read_exactly_at(fd_, std::span(into, length), offset);
        bytes_read_ += static_cast<std::int64_t>(length);
    }

    [[nodiscard]] std::int64_t bytes_read() const { return bytes_read_; }

private:
    int fd_;
    std::int64_t bytes_read_ = 0;
};

// Where the file's data and holes lie, as lseek(SEEK_DATA / SEEK_HOLE) reports
// them. Where the file system cannot tell (or tells something inconsistent), the
// whole file is data from then on: reading a hole costs time, never a wrong answer.
class extent_map {
public:
    extent_map(int fd, std::int64_t size, file_reader& reader) : fd_(fd), size_(size), reader_(reader) {}

    // The first offset at `from` or after it holding data; size when there is none.
    [[nodiscard]] std::int64_t next_data(std::int64_t from)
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

    // The end of the run of data that holds byte `data` (found by next_data).
    [[nodiscard]] std::int64_t data_run_end(std::int64_t data)
    {
        if (!holes_known_)
            return size_;
        const std::int64_t hole = next_hole(data);
        if (hole <= data)
            holes_known_ = false;
        return holes_known_ ? hole : size_;
    }

    // One past the last data byte before `to` (0 < to <= size), so that [result,
    // to) is a hole; 0 when there is no data before `to`.
    [[nodiscard]] std::int64_t data_end_before(std::int64_t to)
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

    // The first byte of the run of data that holds byte `last` (a data byte).
    [[nodiscard]] std::int64_t data_start_at(std::int64_t last)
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

private:
    // The first hole at `from` or after it (from itself when it lies in one).
    [[nodiscard]] std::int64_t next_hole(std::int64_t from)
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
    // every y below B and for none from B to `top`. Where it holds it gives a
    // witness w, y <= w < B, that narrows the search. Looked for below `top` in
    // steps that double, then halved: the cost grows with top - B, not with the
    // file. Nothing when the file system's answers stopped being trusted meanwhile.
    template <class Probe>
    [[nodiscard]] std::optional<std::int64_t> boundary_below(std::int64_t top, Probe holds)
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
    // (read_beyond_end), or a file system that answers ENXIO for data it has (a
    // byte that is not zero shows it; the file is then all data).
    [[nodiscard]] std::int64_t no_data_after(std::int64_t from)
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

    // The first distance probed below an offset: a file system's block.
    static constexpr std::int64_t probe_step = 4096;

    int fd_;
    std::int64_t size_;
    file_reader& reader_;
    bool holes_known_ = true;
    bool end_checked_ = false;
    bool end_is_zero_ = false;
};

// Kernel read-ahead advice for the search's descriptor, taken back when the search
// ends: the page file shares the open file, whose own reads are not sequential.
class read_advice {
public:
    read_advice(int fd, search_direction direction) : fd_(fd)
    {
        if (direction == search_direction::forward)
            (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~read_advice() { (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_NORMAL); }
    read_advice(const read_advice&) = delete;
    read_advice& operator=(const read_advice&) = delete;

    // Asks the kernel to start reading [offset, offset + length): the kernel reads
    // ahead only forward, so a backward search names the read after the next one.
    void will_need(std::int64_t offset, std::int64_t length) const
    {
        if (length > 0)
            (void)::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_WILLNEED);
    }

private:
    int fd_;
};

// One search: the loops over the data runs and over the reads within a run.
class search {
public:
    search(const byte_pattern& pattern, const search_request& request, std::stop_token stop,
           const search_progress& progress)
        : matcher_(pattern),
          zeros_match_(pattern.matches_zeros()),
          length_(static_cast<std::int64_t>(pattern.length())),
          size_(std::max<std::int64_t>(request.file_size, 0)),
          start_(request.start),
          stop_(std::move(stop)),
          progress_(progress),
          reader_(request.fd),
          extents_(request.fd, size_, reader_),
          advice_(request.fd, request.direction),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(search_read_size + pattern.length() - 1))
    {}

    search_result forward()
    {
        std::int64_t at = std::max<std::int64_t>(start_, 0);  // the first start not yet decided
        origin_ = at;
        total_ = std::max<std::int64_t>(size_ - at, 0);
        while (at <= size_ - length_) {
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
                if (at > size_ - length_)
                    break;
            }
            const std::int64_t end = std::min(size_, extents_.data_run_end(data) + (length_ - 1));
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
        std::int64_t at = std::min(start_, size_ - length_);  // the last start not yet decided
        if (at < 0)
            return not_found();
        origin_ = at + length_;
        total_ = origin_;
        while (at >= 0) {
            if (stop_.stop_requested())
                return cancelled();
            const std::int64_t data_end = extents_.data_end_before(at + length_);
            if (data_end < at + length_) {
                // [data_end, at + length) is a hole, as in forward().
                if (zeros_match_ && at + length_ - data_end >= length_)
                    return found(at);
                at = std::min(at, data_end - 1);
                report(origin_ - (at + length_));
                if (at < 0)
                    break;
            }
            const std::int64_t low = std::max<std::int64_t>(0, extents_.data_start_at(data_end - 1) - (length_ - 1));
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
            const std::size_t hit = matcher_.find_first(buffer_.get(), held);
            if (hit != npos)
                return at - static_cast<std::int64_t>(carried) + static_cast<std::int64_t>(hit);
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
            const std::size_t hit = matcher_.find_last(buffer_.get(), held);
            if (hit != npos)
                return read_start + static_cast<std::int64_t>(hit);
            carried = std::min(held, matcher_.length() - 1);
            at = read_start;
            report(origin_ - at);
        }
        return -1;
    }

    void report(std::int64_t covered) const
    {
        if (progress_)
            progress_(std::clamp<std::int64_t>(covered, 0, total_), total_);
    }

    search_result found(std::int64_t offset) const { return {search_end::found, offset, reader_.bytes_read()}; }
    search_result not_found() const { return {search_end::not_found, -1, reader_.bytes_read()}; }
    search_result cancelled() const { return {search_end::cancelled, -1, reader_.bytes_read()}; }

    matcher matcher_;
    bool zeros_match_;
    std::int64_t length_;
    std::int64_t size_;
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
