#include "core/record_file.h"

#include <cerrno>
#include <climits>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/system_calls.h"

namespace vantrel {

namespace {

// A descriptor closed when it goes out of scope, errors ignored.
class scoped_fd {
public:
    explicit scoped_fd(int fd) : fd_(fd) {}
    ~scoped_fd()
    {
        if (fd_ >= 0)
            system_calls::current().close(fd_);
    }
    scoped_fd(scoped_fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    scoped_fd(const scoped_fd&) = delete;
    scoped_fd& operator=(const scoped_fd&) = delete;
    scoped_fd& operator=(scoped_fd&&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

int open_retrying(const char* path, int flags)
{
    int fd = -1;
    do {
        fd = system_calls::current().open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct stat stat_of(int fd)
{
    struct stat st {};
    if (system_calls::current().fstat(fd, &st) != 0)
        throw io_error::from_errno(errno);
    return st;
}

file_identity identity_of(const struct stat& st)
{
    return file_identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A descriptor that names the file without opening it: O_PATH reaches no driver,
// so neither a device nor a FIFO notices it.
scoped_fd open_path(const std::string& name)
{
    // The system would stop at an embedded NUL and reach a shorter name: another file.
    if (name.find('\0') != std::string::npos)
        throw io_error::of(io_code::invalid_filename);
    scoped_fd fd(open_retrying(name.c_str(), O_PATH | O_CLOEXEC));
    if (fd.get() < 0)
        throw io_error::from_errno(errno);
    return fd;
}

// Size in bytes of what `fd` refers to (`st` its status): a block device reports
// its size only through the ioctl; st_size is 0 there.
std::int64_t byte_size_of(int fd, const struct stat& st)
{
    if (S_ISBLK(st.st_mode)) {
        std::uint64_t bytes = 0;
        if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0)
            throw io_error::from_errno(errno);
        if (bytes > static_cast<std::uint64_t>(INT64_MAX))
            throw io_error::of(io_code::too_large);
        return static_cast<std::int64_t>(bytes);
    }
    return st.st_size;
}

file_status status_of(int fd)
{
    const struct stat st = stat_of(fd);
    return file_status{identity_of(st), byte_size_of(fd, st),
                       static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

std::optional<file_status> status_at(const std::string& name)
{
    try {
        const scoped_fd path = open_path(name);
        return status_of(path.get());
    } catch (const io_error& e) {
        if (e.code() == io_code::file_not_found)
            return std::nullopt;
        throw;
    }
}

std::optional<file_identity> identity_at(const std::string& name)
{
    const std::optional<file_status> status = status_at(name);
    if (!status)
        return std::nullopt;
    return status->identity;
}

void read_exactly_at(int fd, std::span<std::uint8_t> into, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = system_calls::current().pread(fd, into.data() + done, into.size() - done,
                                                          static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw io_error::from_errno(errno);
        }
        if (got == 0)
            throw io_error::of(io_code::read_beyond_end);
        done += static_cast<std::size_t>(got);
    }
}

std::size_t read_up_to(int fd, std::span<std::uint8_t> into, std::int64_t offset)
{
    if (offset < 0)
        throw std::invalid_argument("read_up_to: the offset must not be negative");
    for (;;) {
        const ssize_t got = system_calls::current().pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw io_error::from_errno(errno);
    }
}

record_file::~record_file()
{
    if (fd_ >= 0)
        system_calls::current().close(fd_);
}

record_file::record_file(record_file&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), record_size_(other.record_size_), position_(other.position_)
{}

record_file& record_file::operator=(record_file&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            system_calls::current().close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        record_size_ = other.record_size_;
        position_ = other.position_;
    }
    return *this;
}

void record_file::open(const std::string& name, std::int64_t record_size)
{
    if (record_size <= 0)
        throw std::invalid_argument("record_file::open: the record size must be positive");

    const scoped_fd path = open_path(name);
    const struct stat st = stat_of(path.get());
    if (S_ISDIR(st.st_mode))
        throw io_error::of(io_code::is_folder);
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))
        throw io_error::of(io_code::not_regular);

    // Opened again through the descriptor's own link in /proc: the very file whose
    // type was checked, even when another was renamed over the name meanwhile. The
    // access check is the file's own, as with an open by name.
    const std::string own_link = "/proc/self/fd/" + std::to_string(path.get());
    record_file opened;
    opened.fd_ = open_retrying(own_link.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (opened.fd_ < 0)
        throw io_error::from_errno(errno);
    opened.record_size_ = record_size;
    opened.position_ = 0;
    *this = std::move(opened);
}

file_identity record_file::identity() const
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    return identity_of(stat_of(fd_));
}

file_status record_file::status() const
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    return status_of(fd_);
}

std::int64_t record_file::size_in_records() const
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    return byte_size_of(fd_, stat_of(fd_)) / record_size_;
}

void record_file::seek(std::int64_t record)
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    if (record < 0)
        throw std::invalid_argument("record_file::seek: a record number is not negative");
    position_ = record;
}

void record_file::read(std::span<std::uint8_t> record)
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    if (static_cast<std::int64_t>(record.size()) != record_size_)
        throw std::invalid_argument("record_file::read: the buffer must hold one record");
    std::int64_t offset = 0;
    // No file reaches that far, so a position past 2^63 bytes lies beyond its end.
    if (__builtin_mul_overflow(position_, record_size_, &offset) || offset > INT64_MAX - record_size_)
        throw io_error::of(io_code::read_beyond_end);

    read_exactly_at(fd_, record, offset);
    ++position_;
}

void record_file::close()
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    // The descriptor is gone whatever close() answers (EINTR included on Linux), so
    // it is never retried; a read-only file has nothing to lose on a failed close.
    const int fd = std::exchange(fd_, -1);
    if (system_calls::current().close(fd) != 0 && errno != EINTR)
        throw io_error::from_errno(errno);
}

record_file record_file::duplicate() const
{
    if (fd_ < 0)
        throw io_error::of(io_code::not_open);
    record_file copy;
    copy.fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (copy.fd_ < 0)
        throw io_error::from_errno(errno);
    copy.record_size_ = record_size_;
    return copy;
}

}  // namespace vantrel
