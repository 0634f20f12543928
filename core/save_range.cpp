#include "core/save_range.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_extents.h"
#include "core/range_walk.h"
#include "core/system_calls.h"

namespace vantrel {

namespace {

[[noreturn]] void target_failed(int err)
{
    throw save_target_error(io_error::from_errno(err));
}

[[noreturn]] void target_refused(int code)
{
    throw save_target_error(io_error::of(code));
}

std::string folder_of(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

struct free_deleter {
    void operator()(char* p) const { std::free(p); }
};

// Where a save writes.
struct target_place {
    // The file replaced or made: an existing target with its symlinks resolved.
    std::string path;
    std::string folder;
    // An existing file's permission bits; nothing for a new name.
    std::optional<mode_t> mode;
};

target_place place_of(const std::string& target, std::span<const file_identity> viewed)
{
    if (target.empty())
        target_refused(io_code::invalid_filename);
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0) {
        if (errno != ENOENT)
            target_failed(errno);
        const std::string folder = folder_of(target);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            target_failed(errno);
        if (!S_ISDIR(st.st_mode))
            target_refused(io_code::file_not_found);
        return {target, folder, std::nullopt};
    }
    struct stat st = link;
    if (S_ISLNK(link.st_mode) && ::stat(target.c_str(), &st) != 0) {
        // A link to nothing is no new name: what it would make is not the user's to see.
        if (errno == ENOENT)
            target_refused(io_code::not_regular);
        target_failed(errno);
    }
    if (S_ISDIR(st.st_mode))
        target_refused(io_code::is_folder);
    if (!S_ISREG(st.st_mode))
        target_refused(io_code::not_regular);
    const file_identity identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    if (std::find(viewed.begin(), viewed.end(), identity) != viewed.end())
        target_refused(io_code::viewed);
    std::string path = target;
    if (S_ISLNK(link.st_mode)) {
        const std::unique_ptr<char, free_deleter> resolved(::realpath(target.c_str(), nullptr));
        if (!resolved)
            target_failed(errno);
        path = resolved.get();
    }
    return {path, folder_of(path), st.st_mode & 07777};
}

// The file the bytes go to before it takes the target's name: made beside the
// target with O_EXCL under a name no other file has, and removed with its holder
// unless it was renamed.
class temp_file {
public:
    explicit temp_file(const std::string& folder)
    {
        std::random_device random;
        for (int tries = 0; tries < 100; ++tries) {
            char name[40];
            std::snprintf(name, sizeof name, "/.vantrel-%08x%08x.part", random(), random());
            path_ = folder + name;
            // 0666: the umask takes off what a new file should not allow.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return;
            if (errno != EEXIST)
                target_failed(errno);
        }
        target_failed(EEXIST);
    }
    ~temp_file()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.c_str());
    }
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;

    [[nodiscard]] int fd() const { return fd_; }

    void write_at(const std::uint8_t* bytes, std::size_t count, std::int64_t offset) const
    {
        while (count > 0) {
            const ssize_t written = ::pwrite(fd_, bytes, count, static_cast<off_t>(offset));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                target_failed(errno);
            }
            bytes += written;
            count -= static_cast<std::size_t>(written);
            offset += written;
        }
    }

    // `length` bytes long, with `mode` when given, on the disk and closed.
    void finish(std::int64_t length, std::optional<mode_t> mode)
    {
        if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
            target_failed(errno);
        if (mode && ::fchmod(fd_, *mode) != 0)
            target_failed(errno);
        if (::fsync(fd_) != 0)
            target_failed(errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            target_failed(errno);
    }

    // Gives the file the name `target`: over an existing file when `replace`,
    // otherwise only where there is none.
    void rename_to(const std::string& target, bool replace)
    {
        if (replace) {
            if (::rename(path_.c_str(), target.c_str()) != 0)
                target_failed(errno);
        } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno != EINVAL && errno != ENOSYS)
                target_failed(errno);
            // A file system that cannot rename without replacing: look first.
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0)
                target_refused(io_code::exists);
            if (::rename(path_.c_str(), target.c_str()) != 0)
                target_failed(errno);
        }
        renamed_ = true;
    }

private:
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The identities a target must not have: those given, and the source's own.
std::vector<file_identity> refused_identities(const save_request& request)
{
    std::vector<file_identity> refused = request.viewed;
    struct stat st {};
    if (system_calls::current().fstat(request.fd, &st) == 0)
        refused.push_back({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
    return refused;
}

}  // namespace

save_target check_save_target(const std::string& target, std::span<const file_identity> viewed)
{
    return place_of(target, viewed).mode ? save_target::existing_file : save_target::new_name;
}

save_result save_range(const save_request& request, std::stop_token stop, const job_progress& progress)
{
    const byte_range& range = request.range;
    if (range.first < 0 || range.length < 0)
        throw std::invalid_argument("save_range: a negative offset or length");
    const target_place place = place_of(request.target, refused_identities(request));
    if (place.mode && !request.replace_allowed)
        target_refused(io_code::exists);
    temp_file temp(place.folder);
    file_reader reader(request.fd);
    extent_map extents(request.fd, range.end(), reader);
    const read_advice advice(request.fd, true);
    // The kernel copies until it cannot (another file system, an error): the
    // plain reads and writes then say what went wrong, and of which file.
    bool kernel_copies = true;
    std::int64_t kernel_copied = 0;
    std::unique_ptr<std::uint8_t[]> buffer;
    const bool done = walk_range(
        extents, range, std::numeric_limits<std::int64_t>::max(), stop, progress,
        [&](std::int64_t offset, std::int64_t length) {
            std::int64_t at = offset;
            const std::int64_t end = offset + length;
            while (kernel_copies && at < end) {
                off_t in = static_cast<off_t>(at);
                off_t out = static_cast<off_t>(at - range.first);
                const ssize_t copied = system_calls::current().copy_file_range(request.fd, &in, temp.fd(), &out,
                                                                               static_cast<std::size_t>(end - at), 0);
                if (copied <= 0) {
                    kernel_copies = false;
                    break;
                }
                at += copied;
                kernel_copied += copied;
            }
            if (at < end) {
                if (!buffer)
                    buffer = std::make_unique_for_overwrite<std::uint8_t[]>(job_read_size);
                const auto count = static_cast<std::size_t>(end - at);
                reader.read_exactly(buffer.get(), count, at);
                temp.write_at(buffer.get(), count, at - range.first);
            }
        },
        [](std::int64_t, std::int64_t) {});
    const auto bytes_read = [&] { return reader.bytes_read() + kernel_copied; };
    if (!done)
        return {true, bytes_read()};
    temp.finish(range.length, place.mode);
    if (stop.stop_requested())
        return {true, bytes_read()};
    temp.rename_to(place.path, place.mode.has_value());
    return {false, bytes_read()};
}

}  // namespace vantrel
