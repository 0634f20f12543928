/*
 * Builds and inspects fixture files for the core tests with raw POSIX calls, and turns any failing
 * call into a std::system_error that carries errno. temp_dir owns a folder made by mkdtemp and the
 * descriptors handed to it, and removes both when destroyed. The writers create or truncate a file
 * and then write all of it. The /proc/self readers report which descriptors the process holds and
 * how they were opened, and reset_file_pages returns the page-file state to its start between
 * tests.
 */
#include "test_files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"

namespace vantrel::test {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    // Reads errno when the throw runs, so this must be called straight after the failing call,
    // before anything else can change errno.
    throw std::system_error(errno, std::generic_category(), what);
}

int create(const std::string& path)
{
    // O_TRUNC makes a rewritten fixture lose any old bytes past its new end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("create " + path);
    return fd;
}

void write_all_at(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    // pwrite may write fewer bytes than asked, so data, size and offset all advance by what was
    // written until nothing is left; pwrite leaves the descriptor's own position alone.
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0)
            fail("pwrite");
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

}  // namespace

std::uint8_t pattern_byte(std::int64_t k)
{
    // The k / 256 term shifts the sequence by one every 256 bytes. For example, k = 300 gives 2100
    // + 1 = 2101, whose low byte is 53.
    return static_cast<std::uint8_t>((k * 7 + k / 256) & 0xFF);
}

temp_dir::temp_dir()
{
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the trailing XXXXXX in place,
    // so it needs this writable copy.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantrel-core-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("mkdtemp");
    root_ = pattern;
    // An unprivileged child must be able to reach the files inside.
    if (::chmod(root_.c_str(), 0755) != 0)
        fail("chmod");
}

temp_dir::~temp_dir()
{
    // Kept descriptors are closed before the folder is removed.
    for (const int fd : fds_)
        ::close(fd);
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void write_pattern_file(const std::string& path, std::int64_t size)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (std::int64_t k = 0; k < size; ++k)
        bytes[static_cast<std::size_t>(k)] = pattern_byte(k);
    write_file(path, bytes);
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int fd = create(path);
    write_all_at(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
}

std::vector<std::uint8_t> read_whole_file(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("open " + path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        // Reads up to 4096 bytes at a time, until read returns 0 at the end of the file.
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0)
            fail("read");
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

void make_sparse_file(const std::string& path, std::int64_t size, std::int64_t offset,
                      const std::vector<std::uint8_t>& bytes)
{
    const int fd = create(path);
    // ftruncate sets the length without writing data, so every byte outside the written run reads
    // back as zero. A write reaching past size makes the file longer.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail("ftruncate");
    write_all_at(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
}

int open_fd_count()
{
    int count = 0;
    // The count includes the descriptor this directory iteration holds open itself, so compare
    // counts taken by two calls rather than reading one as exact.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::vector<int> access_modes_of_fds_on(const std::string& path)
{
    // canonical resolves symlinks, so the result can equal the targets /proc reports; it throws if
    // path does not exist.
    const std::filesystem::path target = std::filesystem::canonical(path);
    std::vector<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(entry.path(), ec);
        // Entries whose link cannot be read, such as a descriptor closed during the scan, are
        // skipped.
        if (ec || link != target)
            continue;
        // fdinfo shows the flags the descriptor was opened with, in octal.
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string line;
        while (std::getline(info, line)) {
            if (line.rfind("flags:", 0) == 0) {
                // std::stol skips the whitespace after "flags:" and reads the value in base 8.
                // O_ACCMODE keeps only the access-mode bits.
                modes.push_back(static_cast<int>(std::stol(line.substr(6), nullptr, 8)) & O_ACCMODE);
                break;
            }
        }
    }
    return modes;
}

void reset_file_pages()
{
    close_file();
    // close_file runs before podaci is reset, so the page file is closed while its state is still
    // in place.
    podaci = TfilePodaci{};
}

}  // namespace vantrel::test
