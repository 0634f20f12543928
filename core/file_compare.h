#pragma once
// "Compare with another file": the window's file is A, a second file is B. These
// routines find the next or previous differing byte, count the differences, find
// the run of differing bytes the window marks on a page, and read the page of B.
// The long ones are pure routines over two borrowed descriptors, run on a worker
// thread by the window like the byte search: large preads of both files into two
// buffers reused for the whole job, the holes of sparse files never read, no list
// of differences ever kept, cancelled through a stop token.
//
// The bytes of a pair: offsets 0 to max(size A, size B) - 1. A byte past the end
// of the shorter file differs from the longer file's byte there, whatever it is.
// A hole reads as zeros.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stop_token>

#include "core/long_job.h"
#include "core/search_direction.h"

namespace vantrel {

// The two files of a comparison. The descriptors are borrowed: read with pread
// and asked for holes with lseek (both through system_calls::current()), never
// closed. lseek moves the file offset, which an open file's other descriptors
// share; the program reads only with pread.
struct compared_files {
    int fd_a = -1;
    // A's size as measured when it was opened (negative counts as 0).
    std::int64_t size_a = 0;
    int fd_b = -1;
    // B's size as measured when it was opened (negative counts as 0).
    std::int64_t size_b = 0;
};

// Where "next difference" or "previous difference" looks.
struct difference_request {
    compared_files files;
    // Forward: the first difference at start or after it (a start below 0 counts
    // as 0). Backward: the last difference at start or before it (a start past the
    // pair's last byte counts as that byte).
    std::int64_t start = 0;
    search_direction direction = search_direction::forward;
};

enum class compare_end {
    found,
    not_found,
    cancelled
};

struct difference_result {
    compare_end end = compare_end::not_found;
    // The differing byte when found; -1 otherwise.
    std::int64_t offset = -1;
    // Bytes read from each file; holes are not read.
    std::int64_t bytes_read_a = 0;
    std::int64_t bytes_read_b = 0;
};

// Finds the first (forward) or last (backward) differing byte from
// `request.start`. Its reads start small (16 KiB of each file) and double up to
// job_read_size, so that a difference near the start costs little to find.
// Between reads it checks `stop` (a cancelled scan ends within one read: end is
// cancelled) and reports progress over the bytes from the start to the pair's end
// (forward) or to offset 0 (backward).
// Where both files have a hole the bytes are equal and nothing is read; where one
// has a hole, the other's bytes are checked against zeros. When the answer lies
// past the shorter file's end, the longer file's last byte is read once to see
// that it still ends where it did.
// Throws io_error: from the failed read's errno, or "Read beyond end of file" when
// a file ends before its size (it shrank).
[[nodiscard]] difference_result find_difference(const difference_request& request, std::stop_token stop = {},
                                                const job_progress& progress = {});

// A run of differences: differing bytes one after another; the longer file's
// tail is one run. Finds the first byte of the first run that begins at
// `request.start` or after it (forward; a run that began before the start and
// goes on past it is passed over), or of the last run that begins at the start or
// before it (backward). Stop, progress, holes and errors: as find_difference.
[[nodiscard]] difference_result find_difference_run(const difference_request& request, std::stop_token stop = {},
                                                    const job_progress& progress = {});

// What "Rezultat poredjenja" goes through: the bytes [from, to) of the pair,
// clamped to it (the default: the whole pair).
struct summary_request {
    compared_files files;
    std::int64_t from = 0;
    std::int64_t to = std::numeric_limits<std::int64_t>::max();
};

struct compare_summary {
    // Stopped before the end: equal, first_difference and the counts below keep
    // their defaults.
    bool cancelled = false;
    // The sizes compared (as requested, negative ones as 0).
    std::int64_t size_a = 0;
    std::int64_t size_b = 0;
    // No byte of the range differs; over the whole pair: the files are equal
    // (sizes included, as the longer file's tail differs).
    bool equal = false;
    // The first differing byte of the range; -1 when none.
    std::int64_t first_difference = -1;
    // Differing bytes in the range.
    std::int64_t differing_bytes = 0;
    // Runs of consecutive differing bytes in the range. A run goes on across the
    // reads and into the tail past the shorter file; one that crosses the range's
    // start or end counts once.
    std::int64_t differing_runs = 0;
    std::int64_t bytes_read_a = 0;
    std::int64_t bytes_read_b = 0;
};

// Goes through the range once, counting its differences in memory that does not
// grow with the files. Stop, progress, holes, the longer file's tail and errors:
// as find_difference.
[[nodiscard]] compare_summary summarize_comparison(const summary_request& request, std::stop_token stop = {},
                                                   const job_progress& progress = {});

// Positions [begin, end) in a page.
struct page_run {
    std::size_t begin = 0;
    std::size_t end = 0;
    [[nodiscard]] bool empty() const { return begin == end; }
    friend bool operator==(const page_run&, const page_run&) = default;
};

// The run of consecutive differing bytes of pages `a` and `b` (the same offsets
// of A and B) that holds position `index`; empty when the byte there does not
// differ or `index` lies past both pages. Where one page is shorter (its file
// ended), the bytes past its end differ.
[[nodiscard]] page_run difference_run_at(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                                         std::size_t index);

namespace detail {

// find_difference and summarize_comparison reading blocks of at most
// `block_size` bytes (more than 0) instead of job_read_size, so that tests reach
// the edges between reads in small files.
[[nodiscard]] difference_result find_difference_in_blocks(const difference_request& request, std::size_t block_size,
                                                          std::stop_token stop, const job_progress& progress);
[[nodiscard]] difference_result find_run_in_blocks(const difference_request& request, std::size_t block_size,
                                                   std::stop_token stop, const job_progress& progress);
[[nodiscard]] compare_summary summarize_in_blocks(const summary_request& request, std::size_t block_size,
                                                  std::stop_token stop, const job_progress& progress);

}  // namespace detail

}  // namespace vantrel
