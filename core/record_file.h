#pragma once
// Record files: a file read in fixed-size records through one read-only
// descriptor. Every failure of the file throws io_error (core/errors.h); a call
// that breaks a precondition throws std::invalid_argument.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

namespace vantrel {

static_assert(sizeof(off_t) == 8, "offsets past 2 GiB need a 64-bit off_t");

// Identity of a file (device and inode), to tell a replaced file apart.
struct file_identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const file_identity&, const file_identity&) = default;
};

// What a file is and how it stands: enough to tell that it was replaced, or
// changed since it was last looked at.
struct file_status {
    file_identity identity;
    std::int64_t size = 0;         // in bytes (a block device's own size)
    std::int64_t modified_ns = 0;  // last modification, nanoseconds since 1970
    friend bool operator==(const file_status&, const file_status&) = default;
};

// The file a long job (a search, checksums, a comparison, the file map) read: its
// identity and the size it was read at. A job's result names it, so that a result
// for any other file, or for the same file at another size, is dropped.
struct file_key {
    file_identity identity;
    std::int64_t size = 0;
    friend bool operator==(const file_key&, const file_key&) = default;
};

// What `name` leads to now, found without opening it for reading; nothing when it
// leads nowhere (a missing file, a dangling link). Other failures throw.
[[nodiscard]] std::optional<file_status> status_at(const std::string& name);
[[nodiscard]] std::optional<file_identity> identity_at(const std::string& name);

// Reads `into.size()` bytes at `offset` of `fd` through the system-call seam,
// with as many preads as it takes. The file ending first throws
// read_beyond_end; a failed read, its errno's io_error.
void read_exactly_at(int fd, std::span<std::uint8_t> into, std::int64_t offset);

// Reads up to `into.size()` bytes of `fd` at `offset` (0 or more) in one pread
// (through the system-call seam, again when interrupted) and returns how many it
// read: fewer only where the file ends, 0 at or past its end. A negative offset
// throws std::invalid_argument; a failed read, its errno's io_error.
[[nodiscard]] std::size_t read_up_to(int fd, std::span<std::uint8_t> into, std::int64_t offset);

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

    // Opens the existing file `name` (bytes, passed to the system unchanged) for
    // reading only: a regular file or a block device. Its type is found before it
    // is opened for reading, so a FIFO, socket or character device (not_regular)
    // and a folder (is_folder) are refused without the side effects an open can
    // have on a device; the file then opened is the one whose type was checked,
    // whatever is renamed meanwhile. The position is record 0. A record file that
    // is open already keeps its descriptor until the new open has succeeded.
    // record_size must be positive.
    void open(const std::string& name, std::int64_t record_size);

    [[nodiscard]] bool is_open() const noexcept { return fd_ >= 0; }
    [[nodiscard]] std::int64_t record_size() const noexcept { return record_size_; }
    [[nodiscard]] file_identity identity() const;
    [[nodiscard]] file_status status() const;

    // The file's size in whole records, as measured now. Throws not_open.
    [[nodiscard]] std::int64_t size_in_records() const;

    // Positions at record `record` (from 0, not negative). Throws not_open.
    void seek(std::int64_t record);

    // Reads exactly one record at the position into `record` (record_size bytes)
    // and advances the position by one record. Fewer bytes left than a record:
    // read_beyond_end. Throws not_open.
    void read(std::span<std::uint8_t> record);

    // Closes the descriptor. Throws not_open when not open.
    void close();

    // A second descriptor on the same open file (its own record size and
    // position), which may be read on another thread while this one is in use.
    [[nodiscard]] record_file duplicate() const;

    // The descriptor, for reads that are not whole records; -1 when not open.
    [[nodiscard]] int descriptor() const noexcept { return fd_; }

private:
    int fd_ = -1;
    std::int64_t record_size_ = 1;
    std::int64_t position_ = 0;  // in records
};

}  // namespace vantrel
