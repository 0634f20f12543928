#pragma once
// The system calls through which the program reaches the viewed file. The program
// runs on the real ones; a test puts its own in their place to count the calls or
// to make one of them fail, without needing a faulty disk. Not for the program's
// own use beyond calling through current().

#include <cstddef>

#include <sys/stat.h>
#include <sys/types.h>

namespace vantrel::system_calls {

struct table {
    int (*open)(const char* path, int flags);
    int (*fstat)(int fd, struct stat* st);
    ssize_t (*pread)(int fd, void* buffer, std::size_t size, off_t offset);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*close)(int fd);
    // Copies from one descriptor to another inside the kernel (a saved range).
    ssize_t (*copy_file_range)(int fd_in, off_t* offset_in, int fd_out, off_t* offset_out, std::size_t size,
                               unsigned int flags);
};

// The calls in use: the real ones unless a test replaced them. Safe on any thread.
[[nodiscard]] const table& current() noexcept;

// The real calls.
[[nodiscard]] const table& real() noexcept;

// Puts `calls` in place and returns the table it replaced. Tests only. Safe while
// other threads make calls: each call goes through the table in place when it
// starts, so a thread may still be inside one of the replaced table's calls when
// this returns. `calls` must live until it is replaced in turn.
const table& replace(const table& calls) noexcept;

}  // namespace vantrel::system_calls
