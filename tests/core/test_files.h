#pragma once
// Files for the core tests: a private temporary folder, fixture files whose bytes
// are a known function of their offset, and a look at the process's descriptors.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"

namespace vantrel::test {

// The byte every fixture file holds at offset k: varies within a page and from
// page to page, so a page read from the wrong place or shifted shows.
[[nodiscard]] std::uint8_t pattern_byte(std::int64_t k);

// A fresh folder under $TMPDIR (or /tmp), open to other users for reading, removed
// with everything in it (and descriptors handed to keep_fd closed) when destroyed.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    [[nodiscard]] std::string path(const std::string& name) const { return root_ + "/" + name; }
    void keep_fd(int fd) { fds_.push_back(fd); }

private:
    std::string root_;
    std::vector<int> fds_;
};

// Writes `size` pattern bytes to `path`, replacing what was there.
void write_pattern_file(const std::string& path, std::int64_t size);
// Writes `bytes` to `path`, replacing what was there.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::vector<std::uint8_t> read_whole_file(const std::string& path);
// Creates `path` sparse with `size` bytes (ftruncate), then writes `bytes` at `offset`.
void make_sparse_file(const std::string& path, std::int64_t size, std::int64_t offset,
                      const std::vector<std::uint8_t>& bytes);

// Entries of /proc/self/fd.
[[nodiscard]] int open_fd_count();
// The access-mode flags (O_RDONLY, O_WRONLY or O_RDWR) of every descriptor of this
// process that refers to `path`.
[[nodiscard]] std::vector<int> access_modes_of_fds_on(const std::string& path);

// The io_error `action` throws, or nothing when it throws none.
template <class Action>
[[nodiscard]] std::optional<io_error> io_error_of(Action&& action)
{
    try {
        action();
    } catch (const io_error& e) {
        return e;
    }
    return std::nullopt;
}

// Closes the page file and gives `podaci` its starting value.
void reset_file_pages();

}  // namespace vantrel::test
