#include "core/expression_search.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/file_extents.h"

namespace vantrel {

namespace {

// Bytes the engine scans between two looks at the stop token and two hand-overs
// of the matches decided. Each call of the engine costs some microseconds, which
// pieces of 64 KiB made a third of a literal-led expression's time (0.15 s a GiB
// against 0.12 s with pieces of 256 KiB or more); the reports kept in between,
// at most one a byte, stay within 5 MiB.
constexpr std::int64_t scan_piece = 256 * 1024;

bool by_start(const byte_range& a, const byte_range& b)
{
    return a.first != b.first ? a.first < b.first : a.length < b.length;
}

// The matches a scan has reported and not yet handed over. The engine reports
// them in the order of their ends, so that a start may come after a later one;
// a start is decided once the scan has gone the scan context past it.
class pending_matches {
public:
    [[nodiscard]] std::vector<byte_range>& reports() { return reports_; }

    void clear()
    {
        reports_.clear();
        last_ = -1;
    }

    // Hands `sink` each start in [from, below) reported, in order, with the least
    // length reported for it, and forgets every report below `below`; false when
    // the sink answers false.
    template <class Sink>
    bool hand_over(std::int64_t from, std::int64_t below, Sink& sink)
    {
        if (reports_.empty())
            return true;
        if (!std::ranges::is_sorted(reports_, by_start))
            std::ranges::sort(reports_, by_start);
        std::size_t k = 0;
        bool more = true;
        for (; k < reports_.size() && reports_[k].first < below; ++k) {
            const byte_range& match = reports_[k];
            if (match.first < from || match.first <= last_)
                continue;
            last_ = match.first;
            if (!sink(match)) {
                more = false;
                ++k;
                break;
            }
        }
        reports_.erase(reports_.begin(), reports_.begin() + static_cast<std::ptrdiff_t>(k));
        return more;
    }

private:
    std::vector<byte_range> reports_;
    std::int64_t last_ = -1;  // the last start handed over
};

// One search: the scans over the range, each deciding the matches of a run of
// starts.
class expression_search {
public:
    expression_search(const byte_expression& expression, const search_request& request, std::size_t read_size,
                      std::stop_token stop, const search_progress& progress)
        : context_(expression.scan_context()),
          zeros_match_(expression.matches_zeros()),
          read_size_(static_cast<std::int64_t>(read_size)),
          size_(std::max<std::int64_t>(request.file_size, 0)),
          range_(clipped(request.within.value_or(byte_range{0, size_}), size_)),
          start_(request.start),
          stop_(std::move(stop)),
          progress_(progress),
          reader_(request.fd),
          extents_(request.fd, size_, reader_),
          advice_(request.fd, request.direction == search_direction::forward),
          scanner_(expression),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(read_size))
    {}

    search_result forward()
    {
        std::optional<byte_range> first;
        walk([&](const byte_range& match) {
            first = match;
            return false;
        });
        if (first)
            return found(*first);
        return cancelled_ ? cancelled() : not_found();
    }

    each_result each(const match_sink& found)
    {
        walk(found);
        return {cancelled_, reader_.bytes_read()};
    }

    search_result backward()
    {
        const std::int64_t first = range_.first;
        std::int64_t below = std::min(start_, range_.end() - 1) + 1;  // the starts not yet decided are below it
        if (below <= first)
            return not_found();
        origin_ = below;
        total_ = below - first;
        while (below > first) {
            if (stop_.stop_requested())
                return cancelled();
            // A block of starts [from, below), and where the next one ends.
            std::int64_t from = std::max(first, below - read_size_);
            std::int64_t next = from;
            if (!zeros_match_) {
                // [hole, below) is zeros: no match starts in it after its first byte
                // but for the last starts, whose matches reach past `below`.
                const std::int64_t hole = extents_.data_end_before(below);
                if (below - hole > 4 * context_) {
                    from = std::max(first, below - context_);
                    next = std::max(first, hole + 1);
                }
            }
            advice_.will_need(std::max(first, next - read_size_ - context_), read_size_ + context_);
            const std::optional<byte_range> last = last_in(from, below);
            if (last)
                return found(*last);
            if (cancelled_)
                return cancelled();
            below = next;
            report(origin_ - below);
        }
        return not_found();
    }

private:
    // Hands `sink` every match from start_ on, reporting progress after each
    // read, until it answers false or a stop comes (cancelled_ is then set).
    template <class Sink>
    void walk(Sink&& sink)
    {
        const std::int64_t from = std::max(start_, range_.first);
        origin_ = from;
        total_ = std::max<std::int64_t>(range_.end() - from, 0);
        report_reads_ = true;
        (void)matches_in(from, range_.end(), sink);
    }

    // The last match starting in [from, below); nothing when there is none or a
    // stop came (cancelled_ is then set).
    std::optional<byte_range> last_in(std::int64_t from, std::int64_t below)
    {
        std::optional<byte_range> last;
        const auto keep = [&](const byte_range& match) {
            last = match;
            return true;
        };
        (void)matches_in(from, below, keep);
        return cancelled_ ? std::nullopt : last;
    }

    // Hands `sink` every match starting in [from, below), in order, until it
    // answers false or a stop comes; false then. Each scan decides a run of
    // starts: it begins the scan context before them (or at the range's first
    // byte) and goes the scan context past them (or to the range's end). A hole
    // is scanned as zeros from memory; where the expression matches no run of
    // zeros, a scan that meets a long hole stops deciding at its second byte, and
    // the next decides the starts from the scan context before its end.
    template <class Sink>
    bool matches_in(std::int64_t from, std::int64_t below, Sink& sink)
    {
        const std::int64_t end = range_.end();
        for (std::int64_t at = from; at < below;) {
            std::int64_t until = below;  // this scan decides the starts [at, until)
            std::int64_t next = below;   // and the next one those from here
            std::int64_t fed = std::max(range_.first, at - context_);
            scanner_.begin(fed);
            pending_.clear();
            while (fed < std::min(end, until + context_)) {
                if (stopped())
                    return false;
                const std::int64_t data = extents_.next_data(fed);
                if (data > fed) {
                    // [fed, zeros) is zeros inside the range: no match starts in
                    // [fed + 1, zeros - context_), away from the range's end too.
                    const std::int64_t zeros = std::min(data, end);
                    const std::int64_t cut = std::max(at, fed + 1);
                    if (!zeros_match_ && zeros - fed > 4 * context_ && cut < until && cut < zeros - context_) {
                        until = cut;
                        next = std::min(below, zeros - context_);
                    }
                    const std::int64_t zeros_end = std::min({data, end, until + context_});
                    if (!scan_zeros(fed, zeros_end, at, sink))
                        return false;
                    if (report_reads_)
                        report(fed - origin_);
                    continue;
                }
                const std::int64_t run_end = std::min({extents_.data_run_end(fed), end, until + context_});
                while (fed < run_end) {
                    if (stopped())
                        return false;
                    const std::int64_t read_end = std::min(run_end, (fed / read_size_ + 1) * read_size_);
                    const auto length = static_cast<std::size_t>(read_end - fed);
                    reader_.read_exactly(buffer_.get(), length, fed);
                    if (!scan_bytes(fed, std::span<const std::uint8_t>(buffer_.get(), length), at, sink))
                        return false;
                    if (report_reads_)
                        report(fed - origin_);
                }
            }
            scanner_.finish(fed == end, pending_.reports());
            if (!pending_.hand_over(at, until, sink))
                return false;
            at = next;
        }
        return true;
    }

    // Scans `bytes`, the file's from `fed` on, in pieces, handing over the
    // matches from `at` on that each piece decides; false when the sink answers
    // false or a stop comes between pieces.
    template <class Sink>
    bool scan_bytes(std::int64_t& fed, std::span<const std::uint8_t> bytes, std::int64_t at, Sink& sink)
    {
        for (std::size_t k = 0; k < bytes.size(); k += static_cast<std::size_t>(scan_piece)) {
            const auto piece = bytes.subspan(k, std::min(static_cast<std::size_t>(scan_piece), bytes.size() - k));
            scanner_.feed(piece, pending_.reports());
            fed += static_cast<std::int64_t>(piece.size());
            if (!next_piece(fed, at, sink))
                return false;
        }
        return true;
    }

    // scan_bytes for the zeros [fed, to) of a hole.
    template <class Sink>
    bool scan_zeros(std::int64_t& fed, std::int64_t to, std::int64_t at, Sink& sink)
    {
        while (fed < to) {
            const std::int64_t piece = std::min(scan_piece, to - fed);
            scanner_.feed_zeros(piece, pending_.reports());
            fed += piece;
            if (!next_piece(fed, at, sink))
                return false;
        }
        return true;
    }

    // After a piece scanned up to `fed`: hands over the starts it decided, then
    // looks at the stop token.
    template <class Sink>
    bool next_piece(std::int64_t fed, std::int64_t at, Sink& sink)
    {
        return pending_.hand_over(at, fed - context_, sink) && !stopped();
    }

    // Whether a stop was asked for; cancelled_ is then set.
    bool stopped()
    {
        cancelled_ = cancelled_ || stop_.stop_requested();
        return cancelled_;
    }

    void report(std::int64_t covered) const
    {
        if (progress_)
            progress_(std::clamp<std::int64_t>(covered, 0, total_), total_);
    }

    search_result found(const byte_range& match) const
    {
        return {search_end::found, match.first, reader_.bytes_read(), match.length};
    }
    search_result not_found() const { return {search_end::not_found, -1, reader_.bytes_read(), 0}; }
    search_result cancelled() const { return {search_end::cancelled, -1, reader_.bytes_read(), 0}; }

    std::int64_t context_;
    bool zeros_match_;
    std::int64_t read_size_;
    std::int64_t size_;
    byte_range range_;  // where matches may lie, inside the file
    std::int64_t start_;
    std::stop_token stop_;
    const search_progress& progress_;
    file_reader reader_;
    extent_map extents_;
    read_advice advice_;
    expression_scanner scanner_;
    pending_matches pending_;
    // One read; left uninitialized, as every byte scanned is read first.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::int64_t origin_ = 0;
    std::int64_t total_ = 0;
    bool report_reads_ = false;  // progress after each read (forward), not each block (backward)
    bool cancelled_ = false;
};

}  // namespace

search_result find_in_file(const byte_expression& expression, const search_request& request, std::stop_token stop,
                           const search_progress& progress)
{
    return detail::find_in_file_in_reads(expression, request, search_read_size, std::move(stop), progress);
}

each_result find_each_in_file(const byte_expression& expression, const search_request& request, std::stop_token stop,
                              const search_progress& progress, const match_sink& found)
{
    return detail::find_each_in_reads(expression, request, search_read_size, std::move(stop), progress, found);
}

namespace detail {

search_result find_in_file_in_reads(const byte_expression& expression, const search_request& request,
                                    std::size_t read_size, std::stop_token stop, const search_progress& progress)
{
    expression_search s(expression, request, read_size, std::move(stop), progress);
    return request.direction == search_direction::forward ? s.forward() : s.backward();
}

each_result find_each_in_reads(const byte_expression& expression, const search_request& request, std::size_t read_size,
                               std::stop_token stop, const search_progress& progress, const match_sink& found)
{
    expression_search s(expression, request, read_size, std::move(stop), progress);
    return s.each(found);
}

}  // namespace detail

}  // namespace vantrel
