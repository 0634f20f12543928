#pragma once
// What every test of the file layer and of the window shares, without Qt and
// without a test framework: fixture files whose bytes are a known function of
// their offset, a private temporary folder, special files, a look at the
// process's descriptors, children that run as another user, and the seam that
// replaces the system calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/system_calls.h"

namespace vantrel::test {

// The byte every fixture file holds at offset k (where it is written): differs
// between neighbouring bytes and from page to page, so a page read from the wrong
// place or shifted shows.
[[nodiscard]] std::uint8_t fixture_byte(std::int64_t k);

// The sizes the tests lay their files out in.
inline constexpr std::int64_t KiB = 1024;
inline constexpr std::int64_t MiB = 1024 * KiB;
inline constexpr std::int64_t GiB = 1024 * MiB;

// Fixture files up to this size are written whole; larger ones are sparse, with
// their first dense_head bytes and their last dense_tail bytes written.
inline constexpr std::int64_t dense_head = 4 * MiB;
inline constexpr std::int64_t dense_tail = 64 * KiB;

// n bytes of a fixed pseudo-random sequence (splitmix64 from `seed`), the same on
// every machine.
[[nodiscard]] std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint64_t seed);

// The byte a fixture file of `size` bytes holds at offset k: fixture_byte(k)
// where written, 0 in its hole.
[[nodiscard]] std::uint8_t fixture_byte_in(std::int64_t k, std::int64_t size);

// A fresh folder under $TMPDIR (or /tmp), open to other users for reading, removed
// with everything in it (and descriptors handed to keep_fd closed) when destroyed.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    [[nodiscard]] const std::string& root() const { return root_; }
    [[nodiscard]] std::string path(const std::string& name) const { return root_ + "/" + name; }
    void keep_fd(int fd) { fds_.push_back(fd); }

private:
    std::string root_;
    std::vector<int> fds_;
};

// Writes a fixture file of `size` bytes to `path` (see dense_head), replacing what
// was there.
void write_fixture_file(const std::string& path, std::int64_t size);
// Writes `bytes` to `path`, replacing what was there.
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::vector<std::uint8_t> read_whole_file(const std::string& path);
// Creates `path` sparse with `size` bytes (ftruncate), then writes `bytes` at `offset`.
void make_sparse_file(const std::string& path, std::int64_t size, std::int64_t offset,
                      const std::vector<std::uint8_t>& bytes);
// Writes `path` with `size` bytes: fixture bytes in each run [from, to) and a hole
// elsewhere (dense: the whole file written, zeros between the runs).
void write_fixture_runs(const std::string& path, std::int64_t size,
                        const std::vector<std::pair<std::int64_t, std::int64_t>>& runs, bool dense = false);
// Bytes written over a file's background at `offset`.
struct patch {
    std::int64_t offset;
    std::vector<std::uint8_t> content;
};

// A file of `size` bytes, a hole except for the runs [from, to) of background
// (fixture bytes below 0x80, so that no pattern with a byte above 0x7F appears by
// chance) and the patches written over them.
struct file_layout {
    std::int64_t size;
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    std::vector<patch> patches;
};

// Writes `path` from `layout`, replacing what was there.
void write_layout(const std::string& path, const file_layout& layout);

// A descriptor on `path` for reading, closed with the holder (-1 when the file
// cannot be opened).
class open_file {
public:
    explicit open_file(const std::string& path);
    ~open_file();
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    // Whether the file system reports the file's holes, so that the bytes a job
    // reads can be held to the file's data.
    [[nodiscard]] bool holes_reported(std::int64_t size) const;

private:
    int fd_;
};

// Ways lseek fails to tell data from holes, as some file systems do (replacing
// lseek through the seam): a reader must then take the whole file as data.
struct lseek_quirk {
    const char* name;
    std::function<off_t(int, off_t, int)> lseek;
};
[[nodiscard]] const std::vector<lseek_quirk>& lseek_quirks();
inline void PrintTo(const lseek_quirk& quirk, std::ostream* os)
{
    *os << quirk.name;
}

// A listening UNIX socket at `path`; its descriptor, or -1 when it cannot be made.
[[nodiscard]] int listen_at(const std::string& path);

// Entries of /proc/self/fd.
[[nodiscard]] int open_fd_count();
// The access-mode flags (O_RDONLY, O_WRONLY or O_RDWR) of every descriptor of this
// process that refers to `path`: one entry per descriptor.
[[nodiscard]] std::vector<int> access_modes_of_fds_on(const std::string& path);

// Runs `body` in a forked child and returns what it returned, or a text starting
// with "!" when it threw or died. The child never returns into the test runner;
// it must not use Qt (Qt must not run after fork()).
[[nodiscard]] std::string run_in_child(const std::function<std::string()>& body);
// The same in a child that has given up root for uid and gid 65534 first.
[[nodiscard]] std::string run_as_nobody(const std::function<std::string()>& body);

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

// "code text" of an io_error, or "no error", for comparing in one expectation.
[[nodiscard]] std::string describe(const std::optional<io_error>& e);

// Hooks on the system calls the file layer makes. A hook that is set runs in
// place of its call (it may make the real one through system_calls::real());
// one left empty lets the real call through.
struct call_hooks {
    std::function<int(const char* path, int flags)> open;
    std::function<int(int fd, struct stat* st)> fstat;
    std::function<ssize_t(int fd, void* buffer, std::size_t size, off_t offset)> pread;
    std::function<off_t(int fd, off_t offset, int whence)> lseek;
    std::function<int(int fd)> close;
    std::function<ssize_t(int fd_in, off_t* offset_in, int fd_out, off_t* offset_out, std::size_t size,
                          unsigned int flags)>
        copy_file_range;
};

// Puts `hooks` in place until destroyed; one set of hooks at a time. The hooks run
// on whichever thread makes the call, a job's too. Ending the scope puts the
// earlier calls back and then waits until no call is still inside a hook, so that
// nothing a hook uses (the test's locals) goes while a job's thread runs it; a
// call that starts later gets the real one.
class scoped_hooks {
public:
    explicit scoped_hooks(call_hooks hooks);
    ~scoped_hooks();
    scoped_hooks(const scoped_hooks&) = delete;
    scoped_hooks& operator=(const scoped_hooks&) = delete;

private:
    call_hooks hooks_;
    const system_calls::table* previous_;
};

// Holds a job in the middle of its work, so that a test acts on a job it knows to
// be running without waiting on the clock. In place through the system-call seam
// while it lives, it picks each read (a pread, or a copy_file_range, which reads
// in the kernel) made off the thread that made it (the window's own page reads go
// through) of at least `min_size` bytes; it lets the first `let_through` of them
// pass and holds each later one until open().
// Destroying the gate opens it first, so a job still held ends and a test that
// fails midway cannot hang. A thread that waits for a held job (a stop that joins
// its thread) must open the gate before.
class read_gate {
public:
    explicit read_gate(int let_through = 0, std::size_t min_size = 0);
    ~read_gate();
    read_gate(const read_gate&) = delete;
    read_gate& operator=(const read_gate&) = delete;

    // Waits until a read is held; false when none is after `ms` milliseconds
    // (a bound for a job that never reads, not a time any test waits out).
    [[nodiscard]] bool wait_until_held(int ms = 20000);
    // Lets the held reads and every later one through.
    void open();
    // The reads picked so far, let through or held.
    [[nodiscard]] int reads() const;

private:
    struct state;
    std::shared_ptr<state> state_;
    scoped_hooks hooks_;  // last: ended first, once the destructor opened the gate
};

}  // namespace vantrel::test
