#pragma once
// Record files: a file read in fixed-size records through one POSIX descriptor.
// Every failure throws io_error with a code and the text io_error_text() gives it.

#include <cstdint>
#include <string>

#include "core/errors.h"

namespace vantrel {

// Codes of the file layer that are not errno values.
inline constexpr int io_read_beyond_end = 100;
inline constexpr int io_not_open = 103;
// Our own codes for files we refuse to read (no errno matches them).
inline constexpr int io_not_regular = 1001;  // "Not a regular file"
inline constexpr int io_is_folder = 1002;    // "Is a folder"
inline constexpr int io_too_large = 1003;    // "File too large"
inline constexpr int io_empty = 1004;        // "File is empty"
inline constexpr int io_replaced = 1005;     // "File was replaced"

// The text for a file-layer code: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of file",
// 101 "Disk full", 106 "Invalid numeric input", our own codes their texts above,
// any other "I/O error N".
[[nodiscard]] std::string io_error_text(int code);

// The io_error for a failed system call's errno: ENOENT, ENOTDIR and ELOOP give 2,
// ENAMETOOLONG 3, EMFILE and ENFILE 4, EACCES and EPERM 5, ENXIO (a socket)
// io_not_regular, EISDIR io_is_folder; any other its errno as "I/O error N".
[[nodiscard]] io_error io_error_from_errno(int err);

// Identity of an open file (device and inode), to tell a replaced file apart.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const file_identity&, const file_identity&) = default;
};

// A move-only holder of one read-only descriptor read in records of a fixed size.
// The destructor closes the file without reporting errors.
class record_file {
public:
    record_file() = default;
    ~record_file();
    record_file(const record_file&) = delete;
    record_file& operator=(const record_file&) = delete;
    record_file(record_file&& other) noexcept;
    record_file& operator=(record_file&& other) noexcept;

    // Opens the existing file `name` (bytes, passed to open(2) unchanged) for
    // reading only, never blocking: a regular file or a block device; a FIFO,
    // socket or character device fails with io_not_regular, a folder with
    // io_is_folder. The position is record 0. A record file that is open
    // already keeps its descriptor until the new open has succeeded.
    void open(const std::string& name, std::int64_t record_size);

    [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }
    [[nodiscard]] std::int64_t record_size() const noexcept { return record_size_; }
    [[nodiscard]] file_identity identity() const;

    // The file's size in whole records, as measured now. Throws io_not_open.
    [[nodiscard]] std::int64_t size_in_records() const;

    // Positions at record `record` (from 0). Throws io_not_open; a negative
    // record throws EINVAL's error.
    void seek(std::int64_t record);

    // Reads exactly one record at the position into `buffer` (record_size bytes)
    // with one pread (more only after a short one), and advances the position by
    // one record. Fewer bytes left than a record: io_read_beyond_end. Throws
    // io_not_open.
    void read(void* buffer);

    // Closes the descriptor. Throws io_not_open when not open.
    void close();

    // Number of read system calls made by all record files, for the benchmarks.
    [[nodiscard]] static std::uint64_t read_calls() noexcept;

private:
    int fd_ = -1;
    std::int64_t record_size_ = 1;
    std::int64_t position_ = 0;  // in records
};

}  // namespace vantrel
