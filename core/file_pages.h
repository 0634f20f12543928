#pragma once
// The one open file and its pages of 256 bytes. The window reaches the file only
// through these routines; the file is only ever read.

#include <array>
#include <cstdint>
#include <string>

namespace vantrel {

inline constexpr std::int32_t page_size = 256;

// The open file's state; `podaci` is its one value, program-wide.
struct TfilePodaci {
    std::string file_name;          // as the open dialog gave it (bytes); empty: no file
    std::int64_t file_size = 0;     // bytes, measured once by open_file
    std::int32_t current_page = 0;  // page on show, from 1; 0 until set_page runs
};

extern TfilePodaci podaci;

// A page buffer: `length` valid bytes from data[0]; the rest are 0.
struct Tslog {
    std::array<std::uint8_t, page_size> data{};
    std::int32_t length = 0;
};

// Makes `name` the open file and measures it. Only a fully successful open takes
// effect: on any failure podaci and the earlier open file are left as they were.
// Refuses an empty file ("File is empty") and one with more than 2,147,483,647
// pages ("File too large"). current_page is not touched.
void open_file(const std::string& name);

// Forgets the open file: clears file_name and closes the page file if it is open.
// file_size and current_page keep their values. Does nothing with no file open.
void close_file();

// Number of pages of `f`: file_size / 256 rounded up; 0 for an empty file.
// file_size is at most what open_file accepts (2,147,483,647 pages).
[[nodiscard]] std::int32_t page_count(TfilePodaci f);

// Bytes in the last page of `f`: 1 to 256 when it has at least one byte (256 when
// the size is a whole number of pages); 0 for an empty file, which has no pages.
[[nodiscard]] std::int32_t last_page_length(TfilePodaci f);

// All 256 bytes 0 and length 0.
void clear_page(Tslog& buffer);

// Page n of the open file. A page before the last is one 256-byte read on the
// page file that stays open; the last page is read byte by byte through a
// freshly opened byte file. n <= 0 or n > page_count: an empty buffer, no file
// access. A last page whose name now leads to another file fails with "File was
// replaced". After a failure the page file is still usable for the next load.
[[nodiscard]] Tslog load_page(std::int32_t n);

// True while the page file is open (for tests and the benchmarks).
[[nodiscard]] bool page_file_is_open();

}  // namespace vantrel
