#include "core/file_map.h"

#include <algorithm>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>

#include "core/file_extents.h"

namespace vantrel {

map_bins::map_bins(std::int64_t size, int wanted)
{
    if (size <= 0 || wanted <= 0)
        return;
    size_ = size;
    const std::int64_t most = std::max<std::int64_t>(1, size / least_bin_length);
    count_ = static_cast<int>(std::min<std::int64_t>({wanted, max_map_bins, most}));
    quotient_ = size / count_;
    remainder_ = size % count_;
}

std::int64_t map_bins::first(int bin) const
{
    if (bin < 0 || bin > count_)
        throw std::invalid_argument("map bin " + std::to_string(bin) + " of " + std::to_string(count_));
    if (count_ == 0)
        return 0;
    // floor(bin * size / count) as bin * quotient + floor(bin * remainder / count):
    // neither product can pass the size, or count squared.
    return bin * quotient_ + bin * remainder_ / count_;
}

int map_bins::bin_of(std::int64_t offset) const
{
    if (offset < 0 || offset >= size_)
        throw std::invalid_argument("offset " + std::to_string(offset) + " outside a map of " + std::to_string(size_) +
                                    " bytes");
    // The first bin that ends past the offset: the last one does.
    const auto bins = std::views::iota(0, count_);
    return *std::ranges::partition_point(bins, [&](int bin) { return end(bin) <= offset; });
}

std::int64_t sample_per_bin(const map_bins& bins)
{
    if (bins.count() == 0)
        return 0;
    return std::min(most_sample_per_bin, most_sample_bytes / bins.count());
}

namespace {

constexpr auto read_size = static_cast<std::int64_t>(job_read_size);

// The end of the read that starts at `at` and stays in [at, limit): reads end at
// multiples of job_read_size in the file.
std::int64_t read_end_from(std::int64_t at, std::int64_t limit)
{
    return std::min(limit, (at / read_size + 1) * read_size);
}

// What every map job holds: the file's size, the stop token, the progress to tell,
// and the reader with the extents it asks about holes.
class job_base {
public:
    job_base(int fd, std::int64_t size, std::stop_token stop, const job_progress& progress)
        : size_(size), stop_(std::move(stop)), progress_(progress), reader_(fd), extents_(fd, size, reader_)
    {}

protected:
    [[nodiscard]] bool stopped() const { return stop_.stop_requested(); }
    void tell(std::int64_t covered, std::int64_t total) const
    {
        if (progress_)
            progress_(covered, total);
    }

    std::int64_t size_;
    std::stop_token stop_;
    const job_progress& progress_;
    file_reader reader_;
    extent_map extents_;
};

class sampler : job_base {
public:
    sampler(int fd, const map_bins& bins, const bin_report& report, std::stop_token stop, const job_progress& progress)
        : job_base(fd, bins.file_size(), std::move(stop), progress),
          bins_(bins),
          report_(report),
          sample_(sample_per_bin(bins)),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(sample_)))
    {}

    map_result run()
    {
        for (int bin = 0; bin < bins_.count(); ++bin) {
            if (stopped())
                return {true, reader_.bytes_read()};
            const std::int64_t first = bins_.first(bin);
            const std::int64_t end = bins_.end(bin);
            const std::int64_t data = data_between(first, end);
            if (data < 0)
                return {true, reader_.bytes_read()};
            const std::int64_t taken = std::min(sample_, data);
            const std::int64_t read = read_data(first, end, (data - taken) / 2, taken);
            if (read < 0)
                return {true, reader_.bytes_read()};
            const auto sample = std::span<const std::uint8_t>(buffer_.get(), static_cast<std::size_t>(read));
            report_(bin, summarize_bin(count_bytes(sample), (end - first) - data));
            tell(end, size_);
        }
        return {false, reader_.bytes_read()};
    }

private:
    // The data bytes in [first, end); -1 when stopped meanwhile (a bin of many
    // runs takes many lseeks).
    std::int64_t data_between(std::int64_t first, std::int64_t end)
    {
        std::int64_t data = 0;
        for (std::int64_t at = first; at < end;) {
            if (stopped())
                return -1;
            const std::int64_t run = extents_.next_data(at);
            if (run >= end)
                break;
            at = std::min(end, extents_.data_run_end(run));
            data += at - run;
        }
        return data;
    }

    // Reads `wanted` bytes of the data of [first, end) into the buffer, from the
    // one that has `skip` data bytes of the range before it. The bytes read, fewer
    // when the data is not where it was a moment ago (the file changed); -1 when
    // stopped meanwhile.
    std::int64_t read_data(std::int64_t first, std::int64_t end, std::int64_t skip, std::int64_t wanted)
    {
        std::int64_t held = 0;
        for (std::int64_t at = first; at < end && held < wanted;) {
            if (stopped())
                return -1;
            const std::int64_t run = extents_.next_data(at);
            if (run >= end)
                break;
            const std::int64_t run_end = std::min(end, extents_.data_run_end(run));
            const std::int64_t from = std::min(run_end, run + skip);
            skip -= from - run;
            const std::int64_t count = std::min(run_end - from, wanted - held);
            reader_.read_exactly(buffer_.get() + held, static_cast<std::size_t>(count), from);
            held += count;
            at = from + count;
        }
        return held;
    }

    const map_bins& bins_;
    const bin_report& report_;
    std::int64_t sample_;
    // Left uninitialized: every byte counted is read first.
    std::unique_ptr<std::uint8_t[]> buffer_;
};

class refiner : job_base {
public:
    refiner(int fd, const map_bins& bins, const bin_report& report, std::stop_token stop, const job_progress& progress)
        : job_base(fd, bins.file_size(), std::move(stop), progress),
          bins_(bins),
          report_(report),
          advice_(fd, true),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(
              static_cast<std::size_t>(std::min(read_size, std::max<std::int64_t>(size_, 1))))),
          bin_end_(bins.count() > 0 ? bins.end(0) : 0)
    {}

    map_result run()
    {
        while (at_ < size_) {
            if (stopped())
                return {true, reader_.bytes_read()};
            const std::int64_t data = extents_.next_data(at_);
            if (data > at_) {
                advance(data, nullptr);
                tell(at_, size_);
            }
            if (at_ >= size_)
                break;
            const std::int64_t run_end = extents_.data_run_end(data);
            while (at_ < run_end) {
                if (stopped())
                    return {true, reader_.bytes_read()};
                const std::int64_t read_end = read_end_from(at_, run_end);
                reader_.read_exactly(buffer_.get(), static_cast<std::size_t>(read_end - at_), at_);
                advance(read_end, buffer_.get());
                tell(at_, size_);
            }
        }
        return {false, reader_.bytes_read()};
    }

private:
    // Counts [at_, to) into the bins it crosses, reporting each bin it completes:
    // the bytes at `bytes` when given, a hole's otherwise.
    void advance(std::int64_t to, const std::uint8_t* bytes)
    {
        while (at_ < to) {
            const std::int64_t piece_end = std::min(to, bin_end_);
            const std::int64_t length = piece_end - at_;
            if (bytes != nullptr) {
                counter_.add(std::span(bytes, static_cast<std::size_t>(length)));
                bytes += length;
            } else {
                hole_ += length;
            }
            at_ = piece_end;
            if (at_ == bin_end_)
                finish_bin();
        }
    }

    void finish_bin()
    {
        report_(bin_, summarize_bin(counter_.histogram(), hole_));
        counter_.clear();
        hole_ = 0;
        if (++bin_ < bins_.count())
            bin_end_ = bins_.end(bin_);
    }

    const map_bins& bins_;
    const bin_report& report_;
    read_advice advice_;
    // One read; left uninitialized, as every byte counted is read first.
    std::unique_ptr<std::uint8_t[]> buffer_;
    byte_counter counter_;
    std::int64_t at_ = 0;
    int bin_ = 0;
    std::int64_t bin_end_;
    std::int64_t hole_ = 0;  // of the bin in hand
};

class range_counter : job_base {
public:
    range_counter(int fd, std::int64_t size, std::int64_t first, std::int64_t length, std::stop_token stop,
                  const job_progress& progress)
        : job_base(fd, size, std::move(stop), progress),
          first_(first),
          end_(first + length),
          advice_(fd, true),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(
              static_cast<std::size_t>(std::min(read_size, std::max<std::int64_t>(length, 1)))))
    {}

    histogram_result run()
    {
        for (std::int64_t at = first_; at < end_;) {
            if (stopped())
                return result(true);
            const std::int64_t data = std::min(end_, extents_.next_data(at));
            if (data > at) {
                counter_.add_zeros(static_cast<std::uint64_t>(data - at));
                at = data;
                tell(at - first_, end_ - first_);
            }
            if (at >= end_)
                break;
            const std::int64_t run_end = std::min(end_, extents_.data_run_end(data));
            while (at < run_end) {
                if (stopped())
                    return result(true);
                const std::int64_t read_end = read_end_from(at, run_end);
                const auto length = static_cast<std::size_t>(read_end - at);
                reader_.read_exactly(buffer_.get(), length, at);
                counter_.add(std::span<const std::uint8_t>(buffer_.get(), length));
                at = read_end;
                tell(at - first_, end_ - first_);
            }
        }
        return result(false);
    }

private:
    histogram_result result(bool cancelled) const { return {counter_.histogram(), cancelled, reader_.bytes_read()}; }

    std::int64_t first_;
    std::int64_t end_;
    read_advice advice_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    byte_counter counter_;
};

}  // namespace

map_result sample_file_map(int fd, const map_bins& bins, const bin_report& report, std::stop_token stop,
                           const job_progress& progress)
{
    return sampler(fd, bins, report, std::move(stop), progress).run();
}

map_result refine_file_map(int fd, const map_bins& bins, const bin_report& report, std::stop_token stop,
                           const job_progress& progress)
{
    return refiner(fd, bins, report, std::move(stop), progress).run();
}

histogram_result histogram_of_range(int fd, std::int64_t file_size, std::int64_t first, std::int64_t length,
                                    std::stop_token stop, const job_progress& progress)
{
    if (first < 0 || length < 0 || file_size < 0 || first > file_size || length > file_size - first)
        throw std::invalid_argument("range of " + std::to_string(length) + " bytes at " + std::to_string(first) +
                                    " outside a file of " + std::to_string(file_size) + " bytes");
    return range_counter(fd, file_size, first, length, std::move(stop), progress).run();
}

}  // namespace vantrel
