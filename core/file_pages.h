#pragma once
// The one open file and its pages of 256 bytes. The window reaches the file only
// through these routines; the file is only ever read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/record_file.h"

namespace vantrel {

inline constexpr std::int32_t page_size = 256;

// The open file's state; `podaci` is its one value, program-wide. It starts with
// no file; forget_file() gives it that value again.
struct TfilePodaci {
    // As the open dialog or the command line gave it (bytes); empty: no file open.
    // Written by the opening routines below and by close_file.
    std::string file_name;
    // Bytes, measured once when the file is opened; written only by the opening
    // routines below. close_file keeps it.
    std::int64_t file_size = 0;
    // Page on show, from 1; 0 until set_page (the window's) first runs. Written by
    // set_page, and by the window putting back the view it showed when an open
    // fails after the new file was made the open one.
    std::int32_t current_page = 0;
};

extern TfilePodaci podaci;

// A page buffer: `length` valid bytes from data[0]; the rest are 0.
struct Tslog {
    std::array<std::uint8_t, page_size> data{};
    std::int32_t length = 0;
};

// A page as it was loaded to be shown: its number (from 1; 0 is the empty page
// and so are pages past the end) and its bytes.
struct shown_page {
    std::int32_t number = 0;
    Tslog bytes;
};

// The offset (from 0) of the first byte of page `n` (from 1).
[[nodiscard]] constexpr std::int64_t page_start(std::int32_t n)
{
    return (std::int64_t{n} - 1) * page_size;
}

// The page (from 1) that holds the byte at `offset` (from 0, within the pages a
// file may have).
[[nodiscard]] constexpr std::int32_t page_holding(std::int64_t offset)
{
    return static_cast<std::int32_t>(offset / page_size + 1);
}

// A file opened for paging: its name, its measured size and its page file. Either
// waiting to become the open file, or the one that was open and was handed back.
class opened_file {
public:
    opened_file() = default;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::int64_t size() const { return size_; }
    // The file's identity; throws when this holds no file.
    [[nodiscard]] file_identity identity() const { return pages_.identity(); }

private:
    friend opened_file open_for_paging(const std::string& name);
    friend opened_file exchange_open_file(opened_file next) noexcept;

    std::string name_;
    std::int64_t size_ = 0;
    record_file pages_;
};

// Opens `name` for paging without touching the open file: measures it, opens its
// page file, checks that both opens reached the same file ("File was replaced"
// when a rename came between them) and reads its first page, so that a file that
// cannot show its first page fails here. Refuses an empty file ("File is empty")
// and one with more than 2,147,483,647 pages ("File too large").
[[nodiscard]] opened_file open_for_paging(const std::string& name);

// Makes `next` the open file (podaci's name and size, the page file) and hands back
// the one that was open (or the empty state close_file left), so that a caller who
// must back out can put it back. Cannot fail. current_page is not touched.
opened_file exchange_open_file(opened_file next) noexcept;

// open_for_paging, then the file becomes the open one and the earlier one is
// closed. On any failure nothing changes.
void open_file(const std::string& name);

// Forgets the open file: clears file_name and closes the page file if it is open.
// file_size and current_page keep their values. Does nothing with no file open.
void close_file();

// close_file, and podaci back to its starting value: no file, size 0, page 0.
void forget_file();

// Number of pages of `f`: file_size / 256 rounded up; 0 for an empty file.
// file_size is at most what open_file accepts (2,147,483,647 pages).
[[nodiscard]] std::int32_t page_count(const TfilePodaci& f);

// Bytes in the last page of `f`: 1 to 256 when it has at least one byte (256 when
// the size is a whole number of pages); 0 for an empty file, which has no pages.
[[nodiscard]] std::int32_t last_page_length(const TfilePodaci& f);

// All 256 bytes 0 and length 0.
void clear_page(Tslog& buffer);

// Page n of the open file. A page before the last is one 256-byte read on the
// page file that stays open; the last page is read byte by byte through a
// freshly opened byte file. n <= 0 or n > page_count: an empty buffer, no file
// access. A page that cannot be read because the name now leads to another file
// fails with "File was replaced". After a failure the page file is still usable
// for the next load.
[[nodiscard]] Tslog load_page(std::int32_t n);

// How the open file stands now, through its own descriptor (not its name).
// Throws when no file is open.
[[nodiscard]] file_status open_file_status();

// Up to `into.size()` bytes of the open file from byte `offset` (from 0), read with
// one pread on its page file: no open, no seek. Returns how many it read: fewer
// than asked only where the file ends, by its measured size or, when it shrank
// since, by its size now. An offset outside the file reads nothing. Throws
// io_error when the read fails or no file is open.
[[nodiscard]] std::size_t read_open_file_at(std::int64_t offset, std::span<std::uint8_t> into);

// The open file's key: its identity and measured size, which a long job's result
// must carry to be shown. Nothing while no file is open.
[[nodiscard]] std::optional<file_key> open_file_key();

// A second descriptor on the open file's page file, for reading the file on
// another thread (a search) while pages go on loading. Throws when no file is open.
[[nodiscard]] record_file share_page_file();

}  // namespace vantrel
