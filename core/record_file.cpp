#include "core/record_file.h"

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

std::uint64_t read_call_count = 0;

io_error not_open_error()
{
    return io_error(io_not_open, io_error_text(io_not_open));
}

struct stat stat_of(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw io_error_from_errno(errno);
    return st;
}

// Size in bytes of what `fd` refers to: a block device reports its size only
// through the ioctl; st_size is 0 there.
std::int64_t byte_size_of(int fd)
{
    const struct stat st = stat_of(fd);
    if (S_ISBLK(st.st_mode)) {
        std::uint64_t bytes = 0;
        if (::ioctl(fd, BLKGETSIZE64, &bytes) != 0)
            throw io_error_from_errno(errno);
        if (bytes > static_cast<std::uint64_t>(INT64_MAX))
            throw io_error(io_too_large, io_error_text(io_too_large));
        return static_cast<std::int64_t>(bytes);
    }
    return st.st_size;
}

}  // namespace

std::string io_error_text(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    case io_not_regular: return "Not a regular file";
    case io_is_folder: return "Is a folder";
    case io_too_large: return "File too large";
    case io_empty: return "File is empty";
    case io_replaced: return "File was replaced";
    default: return "I/O error " + std::to_string(code);
    }
}

io_error io_error_from_errno(int err)
{
    int code = 0;
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: code = 2; break;
    case ENAMETOOLONG: code = 3; break;
    case EMFILE:
    case ENFILE: code = 4; break;
    case EACCES:
    case EPERM: code = 5; break;
    case ENXIO: code = io_not_regular; break;
    case EISDIR: code = io_is_folder; break;
    default:
        // An errno that happens to equal one of the layer's codes (EIO is 5) must
        // not borrow that code's text: it is reported by its number.
        return io_error(err, "I/O error " + std::to_string(err));
    }
    return io_error(code, io_error_text(code));
}

record_file::~record_file()
{
    if (fd_ >= 0)
        ::close(fd_);
}

record_file::record_file(record_file&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), record_size_(other.record_size_), position_(other.position_)
{}

record_file& record_file::operator=(record_file&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        record_size_ = other.record_size_;
        position_ = other.position_;
    }
    return *this;
}

void record_file::open(const std::string& name, std::int64_t record_size)
{
    if (record_size <= 0)
        throw io_error_from_errno(EINVAL);
    // open(2) would stop at an embedded NUL and open a shorter name: another file.
    if (name.find('\0') != std::string::npos)
        throw io_error(3, io_error_text(3));

    // O_NONBLOCK so that a FIFO without a writer cannot hold us in open(); the
    // type check below refuses it before anything is read.
    record_file opened;
    do {
        opened.fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (opened.fd_ < 0 && errno == EINTR);
    if (opened.fd_ < 0)
        throw io_error_from_errno(errno);

    const struct stat st = stat_of(opened.fd_);
    if (S_ISDIR(st.st_mode))
        throw io_error(io_is_folder, io_error_text(io_is_folder));
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))
        throw io_error(io_not_regular, io_error_text(io_not_regular));

    const int flags = ::fcntl(opened.fd_, F_GETFL);
    if (flags < 0 || ::fcntl(opened.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw io_error_from_errno(errno);

    opened.record_size_ = record_size;
    opened.position_ = 0;
    *this = std::move(opened);
}

file_identity record_file::identity() const
{
    if (fd_ < 0)
        throw not_open_error();
    const struct stat st = stat_of(fd_);
    return file_identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::int64_t record_file::size_in_records() const
{
    if (fd_ < 0)
        throw not_open_error();
    return byte_size_of(fd_) / record_size_;
}

void record_file::seek(std::int64_t record)
{
    if (fd_ < 0)
        throw not_open_error();
    if (record < 0)
        throw io_error_from_errno(EINVAL);
    position_ = record;
}

void record_file::read(void* buffer)
{
    if (fd_ < 0)
        throw not_open_error();
    std::int64_t offset = 0;
    // No file reaches that far, so a position past 2^63 bytes lies beyond its end.
    if (__builtin_mul_overflow(position_, record_size_, &offset) || offset > INT64_MAX - record_size_)
        throw io_error(io_read_beyond_end, io_error_text(io_read_beyond_end));

    auto* out = static_cast<unsigned char*>(buffer);
    std::int64_t done = 0;
    while (done < record_size_) {
        ++read_call_count;
        const ssize_t got =
            ::pread(fd_, out + done, static_cast<std::size_t>(record_size_ - done), static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw io_error_from_errno(errno);
        }
        if (got == 0)
            throw io_error(io_read_beyond_end, io_error_text(io_read_beyond_end));
        done += got;
    }
    ++position_;
}

void record_file::close()
{
    if (fd_ < 0)
        throw not_open_error();
    // The descriptor is gone whatever close() answers (EINTR included on Linux), so
    // it is never retried; a read-only file has nothing to lose on a failed close.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR)
        throw io_error_from_errno(errno);
}

std::uint64_t record_file::read_calls() noexcept
{
    return read_call_count;
}

}  // namespace vantrel
