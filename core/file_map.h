#pragma once
// The map of a whole file: its bytes split into bins, one per row of the map's
// strip, each summed up by what its bytes are (core/byte_stats.h). Two long jobs
// fill it: a first picture from a sample of every bin, in well under a second on
// any file, then a refinement that reads every data byte once and replaces each
// bin's summary as the bin completes. A third job counts the byte values of one
// range (a page, a selection, the whole file) for the histogram pane.
//
// Each job reads a borrowed descriptor with pread and asks it for holes with
// lseek (both through system_calls::current()), never closes it, and never reads
// a hole: a sparse file of 512 GiB costs what its data costs. Each checks `stop`
// between reads (a cancelled job ends within one read) and tells its progress as
// job_progress does (long_job.h). Each throws io_error: from a failed read's
// errno, or "Read beyond end of file" when the file ends before the size it was
// given (it shrank).

#include <cstdint>
#include <functional>
#include <stop_token>

#include "core/byte_stats.h"
#include "core/long_job.h"

namespace vantrel {

// The most bins a map has: more than a screen has rows. It bounds the map's
// summaries to 384 KiB and keeps the sample of each bin at 4 KiB or more.
inline constexpr int max_map_bins = 16384;
// The fewest bytes in a bin, a page of the viewer, unless the file is shorter:
// statistics over fewer bytes say little (one byte's entropy is 0).
inline constexpr std::int64_t least_bin_length = 256;

// The file's bytes [0, size) split into bins that differ in length by one byte at
// most, in order: bin i covers [floor(i * size / n), floor((i + 1) * size / n)).
// Exact for any 64-bit size, with no overflow.
class map_bins {
public:
    // `wanted` bins over a file of `size` bytes, fewer where the file is too short
    // for them: min(wanted, max_map_bins, size / least_bin_length) bins, and one
    // bin for a file of 1 to 511 bytes, so no bin is empty. No bins when size or
    // wanted is 0 or less.
    map_bins(std::int64_t size, int wanted);

    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] std::int64_t file_size() const { return size_; }
    // The first offset of bin `bin`, 0 <= bin <= count(); first(count()) is the
    // file's size. Throws std::invalid_argument for any other bin.
    [[nodiscard]] std::int64_t first(int bin) const;
    // One past the last offset of bin `bin`, 0 <= bin < count().
    [[nodiscard]] std::int64_t end(int bin) const { return first(bin + 1); }
    [[nodiscard]] std::int64_t length(int bin) const { return end(bin) - first(bin); }
    // The bin holding `offset`, 0 <= offset < file_size(). Throws
    // std::invalid_argument for any other offset.
    [[nodiscard]] int bin_of(std::int64_t offset) const;

private:
    std::int64_t size_ = 0;
    int count_ = 0;
    std::int64_t quotient_ = 0;   // size / count
    std::int64_t remainder_ = 0;  // size % count
};

// The bytes the first picture reads of a bin with that much data or more; a bin
// with less is read whole. 64 KiB, less where the bins are many, so that the
// whole picture reads 64 MiB at most.
inline constexpr std::int64_t most_sample_per_bin = 64 << 10;
inline constexpr std::int64_t most_sample_bytes = 64 << 20;
[[nodiscard]] std::int64_t sample_per_bin(const map_bins& bins);

// Told a bin's summary, on the job's thread, once for each bin in order.
using bin_report = std::function<void(int bin, const bin_summary& summary)>;

struct map_result {
    // Stopped before every bin was reported.
    bool cancelled = false;
    // Bytes read from the file; the holes skipped are not read.
    std::int64_t bytes_read = 0;
};

// The first picture of the map of `fd`, a file of bins.file_size() bytes: each
// bin's hole_bytes exactly, from the file system's holes, and its class and
// entropy from sample_per_bin(bins) bytes of its data: the middle ones, counted
// along the bin's data with its holes left out. A bin wholly in a hole is a hole
// without a byte read. Reports every bin in order, telling progress after each.
[[nodiscard]] map_result sample_file_map(int fd, const map_bins& bins, const bin_report& report,
                                         std::stop_token stop = {}, const job_progress& progress = {});

// The final map of `fd`: reads every data byte once, in order, in reads of
// job_read_size into one buffer, and reports each bin as soon as its last byte is
// counted, its class and entropy from all of its data and its holes as
// hole_bytes (zeros known without reading). Keeps one histogram, of the bin in
// hand, and nothing per bin. Tells progress after each read and each hole.
[[nodiscard]] map_result refine_file_map(int fd, const map_bins& bins, const bin_report& report,
                                         std::stop_token stop = {}, const job_progress& progress = {});

struct histogram_result {
    // The counts of the bytes covered: the whole range unless cancelled.
    byte_histogram counts{};
    bool cancelled = false;
    // Bytes read from the file; the holes skipped are not read.
    std::int64_t bytes_read = 0;
};

// Counts the byte values of [first, first + length) of `fd`, a file of
// `file_size` bytes, the zeros of its holes added to the count of 0 without being
// read. The range must lie in the file (first >= 0, length >= 0, first + length
// <= file_size); std::invalid_argument otherwise. Progress is told in bytes of
// the range.
[[nodiscard]] histogram_result histogram_of_range(int fd, std::int64_t file_size, std::int64_t first,
                                                  std::int64_t length, std::stop_token stop = {},
                                                  const job_progress& progress = {});

}  // namespace vantrel
