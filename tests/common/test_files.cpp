/*
 * Test helpers that build files with a known byte at each offset (fixture_byte), whether sparse,
 * dense, or made of runs and patches. Others inspect this process's descriptors through /proc, and
 * run bodies in a forked child, optionally as uid and gid 65534. scoped_hooks puts hooked_calls in
 * place of the program's system calls. Each entry of that table goes through through_hooks, which
 * finds the hooks in the one shared hook_slot and counts itself running, so the scope's end can
 * wait for calls still inside a hook. read_gate builds hooks that hold other threads' reads once
 * some have passed, until the test opens it.
 */
#include "test_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel::test {

namespace {

// Reads errno when it is called, so it must come straight after the call that failed.
[[noreturn]] void fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

int create(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("create " + path);
    return fd;
}

void write_all_at(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        // pwrite may write fewer bytes than asked; the loop goes on from where each write stopped.
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0)
            fail("pwrite");
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

// Writes [from, to), each byte being fixture_byte of its own offset, so any stretch of the file
// can be checked against fixture_byte alone.
void write_fixture_range(int fd, std::int64_t from, std::int64_t to)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(to - from));
    for (std::int64_t k = from; k < to; ++k)
        bytes[static_cast<std::size_t>(k - from)] = fixture_byte(k);
    write_all_at(fd, bytes.data(), bytes.size(), from);
}

}  // namespace

// The same n and seed always give the same bytes; each byte is the top 8 bits of the mixed state.
std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint64_t seed)
{
    std::vector<std::uint8_t> out(n);
    std::uint64_t state = seed;
    for (std::size_t i = 0; i < n; ++i) {
        state += 0x9E3779B97F4A7C15;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        out[i] = static_cast<std::uint8_t>((z ^ (z >> 31)) >> 56);
    }
    return out;
}

// fd_ is -1 when open fails, which the destructor checks for.
open_file::open_file(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{}

open_file::~open_file()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool open_file::holes_reported(std::int64_t size) const
{
    // SEEK_HOLE from 0 answers the first hole; in a file without holes that is the end, at `size`,
    // so a smaller offset means a hole was reported.
    return ::lseek(fd_, 0, SEEK_HOLE) < size;
}

const std::vector<lseek_quirk>& lseek_quirks()
{
    // Built once on first call; the returned reference lasts for the whole run. Each quirk stands
    // in for lseek under its name. The third answers every request with the offset it was given,
    // so SEEK_HOLE at a data offset reports a hole right there.
    static const std::vector<lseek_quirk> quirks = {
        {"not_supported",
         [](int, off_t, int) -> off_t {
             errno = EINVAL;
             return -1;
         }},
        // Some file systems answer "no data" for data they have.
        {"no_data_reported",
         [](int, off_t, int) -> off_t {
             errno = ENXIO;
             return -1;
         }},
        // A hole reported where data was just reported.
        {"hole_at_the_data", [](int, off_t offset, int) -> off_t { return offset; }},
    };
    return quirks;
}

std::uint8_t fixture_byte(std::int64_t k)
{
    // Examples: byte 0 is 1, byte 1 is 8, byte 256 is 2. Within any block of 256 aligned bytes,
    // each value appears once, since 7 is odd, and the k / 256 term shifts each block.
    return static_cast<std::uint8_t>((k * 7 + k / 256 + 1) & 0xFF);
}

std::uint8_t fixture_byte_in(std::int64_t k, std::int64_t size)
{
    // Mirrors write_fixture_file: in a file bigger than dense_head + dense_tail, the bytes between
    // the head and the tail were never written and read as 0.
    const bool written = size <= dense_head + dense_tail || k < dense_head || k >= size - dense_tail;
    return written ? fixture_byte(k) : 0;
}

temp_dir::temp_dir()
{
    const char* base = std::getenv("TMPDIR");
    // Uses TMPDIR when it is set and not empty, otherwise /tmp; mkdtemp replaces the X's.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantrel-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("mkdtemp");
    root_ = pattern;
    // An unprivileged child must be able to reach the files inside.
    if (::chmod(root_.c_str(), 0755) != 0)
        fail("chmod");
}

temp_dir::~temp_dir()
{
    for (const int fd : fds_)
        ::close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void write_fixture_file(const std::string& path, std::int64_t size)
{
    const int fd = create(path);
    // A small file is written whole. A larger one gets only its head and tail, and ftruncate then
    // sets its full size, leaving the middle unwritten.
    if (size <= dense_head + dense_tail) {
        write_fixture_range(fd, 0, size);
    } else {
        write_fixture_range(fd, 0, dense_head);
        write_fixture_range(fd, size - dense_tail, size);
    }
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail("ftruncate");
    ::close(fd);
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
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0)
            fail("read");
        // read returns 0 only at the end of the file.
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
    // The size is set first, then the bytes are written at `offset`; writing past `size` makes the
    // file longer.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0)
        fail("ftruncate");
    write_all_at(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
}

void write_fixture_runs(const std::string& path, std::int64_t size,
                        const std::vector<std::pair<std::int64_t, std::int64_t>>& runs, bool dense)
{
    const int fd = create(path);
    // Dense writes zeros everywhere in chunks of 1 MiB (the last one shorter), so no holes are
    // left. Otherwise ftruncate leaves the whole file a hole. Either way, each run [from, to) then
    // gets fixture bytes.
    if (dense) {
        const std::vector<std::uint8_t> zeros(1 << 20);
        for (std::int64_t at = 0; at < size; at += static_cast<std::int64_t>(zeros.size()))
            write_all_at(fd, zeros.data(), static_cast<std::size_t>(std::min<std::int64_t>(1 << 20, size - at)), at);
    } else if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        fail("ftruncate");
    }
    for (const auto& [from, to] : runs)
        write_fixture_range(fd, from, to);
    ::close(fd);
}

void write_layout(const std::string& path, const file_layout& layout)
{
    const int fd = create(path);
    if (::ftruncate(fd, static_cast<off_t>(layout.size)) != 0)
        fail("ftruncate");
    for (const auto& [from, to] : layout.runs) {
        std::vector<std::uint8_t> background;
        // Runs hold fixture bytes with the top bit cleared (0 to 0x7F). Patches are then written
        // in order, so a later one wins where two overlap.
        for (std::int64_t k = from; k < to; ++k)
            background.push_back(static_cast<std::uint8_t>(fixture_byte(k) & 0x7F));
        write_all_at(fd, background.data(), background.size(), from);
    }
    for (const patch& p : layout.patches)
        write_all_at(fd, p.content.data(), p.content.size(), p.offset);
    ::close(fd);
}

int listen_at(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path longer than sun_path is cut short and stays zero-terminated. Failures return -1 with
    // no exception, and the backlog is 1.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int open_fd_count()
{
    int count = 0;
    // Counting before and after some code shows descriptors it left open.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::vector<int> access_modes_of_fds_on(const std::string& path)
{
    // canonical resolves the path so that it compares equal to what the /proc links read.
    const std::filesystem::path target = std::filesystem::canonical(path);
    std::vector<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto link = std::filesystem::read_symlink(entry.path(), ec);
        if (ec || link != target)
            continue;
        // fdinfo shows the flags the descriptor was opened with, in octal.
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string line;
        while (std::getline(info, line)) {
            if (line.rfind("flags:", 0) == 0) {
                // Masking with O_ACCMODE leaves O_RDONLY, O_WRONLY or O_RDWR.
                modes.push_back(static_cast<int>(std::stol(line.substr(6), nullptr, 8)) & O_ACCMODE);
                break;
            }
        }
    }
    return modes;
}

std::string run_in_child(const std::function<std::string()>& body)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return "!pipe";
    const pid_t pid = ::fork();
    // The child runs body, turns any exception into "!unexpected ..." text, writes the text to the
    // pipe, and leaves with _exit(0), which skips atexit handlers and static destructors.
    if (pid == 0) {
        ::close(pipe_fds[0]);
        std::string said;
        try {
            said = body();
        } catch (const std::exception& e) {
            said = std::string("!unexpected ") + e.what();
        } catch (...) {
            said = "!unexpected error";
        }
        (void)!::write(pipe_fds[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buffer[256];
    // Reads until end of file, which comes once the child's write end closes; an EINTR is retried.
    for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    // The child ends with status 0 by itself; anything else (a sanitizer's report
    // ends it with 1) is a death, whatever it wrote before.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "!child died";
    return said;
}

std::string run_as_nobody(const std::function<std::string()>& body)
{
    return run_in_child([&body] {
        // setgroups and setgid come before setuid, because once the uid is dropped the groups can
        // no longer be changed; outside root this fails and returns the "!" message.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return std::string("!cannot become uid 65534");
        return body();
    });
}

std::string describe(const std::optional<io_error>& e)
{
    // Otherwise the code, a space, and the message.
    if (!e)
        return "no error";
    return std::to_string(e->code()) + " " + e->what();
}

namespace {

// The hooks in place and the calls running through them, which a scope's end
// waits for.
struct hook_slot {
    std::mutex mutex;
    std::condition_variable idle;
    // Points at the hooks_ of the scoped_hooks in place, or nullptr.
    const call_hooks* hooks = nullptr;
    // Calls currently inside the hooks.
    int calls_running = 0;
};

hook_slot& slot()
{
    static hook_slot the_slot;
    return the_slot;
}

// Makes a call through the hook `pick` of the hooks in place, or the real call
// `real` when that hook is empty or the hooks went meanwhile (the thread took the
// hooked table just before the scope ended).
template <class Hook, class Real, class... Args>
auto through_hooks(const Hook call_hooks::*pick, Real real, Args... args)
{
    hook_slot& s = slot();
    const call_hooks* hooks = nullptr;
    {
        // The hooks are read and the count raised under one lock, so a scope that has cleared
        // hooks can wait for every call that got them.
        const std::lock_guard lock(s.mutex);
        hooks = s.hooks;
        if (hooks != nullptr)
            ++s.calls_running;
    }
    if (hooks == nullptr)
        return real(args...);
    // Its destructor runs on every way out, a throwing hook included, and keeps errno, which the
    // lock and notify might change, as the call left it.
    struct running {
        hook_slot& s;
        ~running()
        {
            const int saved = errno;  // what the call left for its caller
            {
                const std::lock_guard lock(s.mutex);
                --s.calls_running;
            }
            s.idle.notify_all();
            errno = saved;
        }
    } const call{s};
    const Hook& hook = hooks->*pick;
    // An empty hook falls back to the real call.
    return hook ? hook(args...) : real(args...);
}

// Every entry sends its call through through_hooks with the matching hook and real call.
const system_calls::table hooked_calls{
    [](const char* path, int flags) {
        return through_hooks(&call_hooks::open, system_calls::real().open, path, flags);
    },
    [](int fd, struct stat* st) { return through_hooks(&call_hooks::fstat, system_calls::real().fstat, fd, st); },
    [](int fd, void* buffer, std::size_t size, off_t offset) {
        return through_hooks(&call_hooks::pread, system_calls::real().pread, fd, buffer, size, offset);
    },
    [](int fd, off_t offset, int whence) {
        return through_hooks(&call_hooks::lseek, system_calls::real().lseek, fd, offset, whence);
    },
    [](int fd) { return through_hooks(&call_hooks::close, system_calls::real().close, fd); },
    [](int fd_in, off_t* offset_in, int fd_out, off_t* offset_out, std::size_t size, unsigned int flags) {
        return through_hooks(&call_hooks::copy_file_range, system_calls::real().copy_file_range, fd_in, offset_in,
                             fd_out, offset_out, size, flags);
    },
};

}  // namespace

scoped_hooks::scoped_hooks(call_hooks hooks) : hooks_(std::move(hooks))
{
    hook_slot& s = slot();
    {
        const std::lock_guard lock(s.mutex);
        // Only one scope at a time; throwing here leaves the slot and the table as they were.
        if (s.hooks != nullptr)
            throw std::logic_error("scoped_hooks: another set of hooks is in place");
        s.hooks = &hooks_;
    }
    // The slot is filled before the table changes, so every call through hooked_calls can find
    // hooks; previous_ keeps the table to put back.
    previous_ = &system_calls::replace(hooked_calls);
}

scoped_hooks::~scoped_hooks()
{
    // The table is restored first so new calls skip the hooks. Clearing the slot and waiting for
    // running calls lets hooks_ be destroyed after this body with nothing still using it.
    system_calls::replace(*previous_);
    hook_slot& s = slot();
    std::unique_lock lock(s.mutex);
    s.hooks = nullptr;
    s.idle.wait(lock, [&s] { return s.calls_running == 0; });
}

struct read_gate::state {
    int let_through;
    std::size_t min_size;
    std::thread::id test_thread = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::condition_variable changed;
    int reads = 0;
    int held = 0;
    bool opened = false;

    // Waits while the read of `size` bytes made on this thread is to be held.
    void pass(std::size_t size)
    {
        // Reads smaller than min_size, and every read made on the test thread, pass without being
        // counted, so the test never blocks itself.
        if (size < min_size || std::this_thread::get_id() == test_thread)
            return;
        std::unique_lock lock(mutex);
        // Example: with let_through 2, the third counted read waits; once opened is set, every
        // read passes.
        if (++reads <= let_through || opened)
            return;
        // The count and notify wake wait_until_held.
        ++held;
        changed.notify_all();
        changed.wait(lock, [this] { return opened; });
        --held;
    }
};

read_gate::read_gate(int let_through, std::size_t min_size)
    : state_(std::make_shared<state>(let_through, min_size)), hooks_([gate = state_] {
          call_hooks hooks;
          hooks.pread = [gate](int fd, void* buffer, std::size_t size, off_t offset) {
              gate->pass(size);
              return system_calls::real().pread(fd, buffer, size, offset);
          };
          hooks.copy_file_range = [gate](int fd_in, off_t* offset_in, int fd_out, off_t* offset_out, std::size_t size,
                                         unsigned int flags) {
              gate->pass(size);
              return system_calls::real().copy_file_range(fd_in, offset_in, fd_out, offset_out, size, flags);
          };
          return hooks;
      }())
{}

read_gate::~read_gate()
{
    // Opening the gate releases any thread still held.
    open();
}

bool read_gate::wait_until_held(int ms)
{
    std::unique_lock lock(state_->mutex);
    // True once at least one read is held, false after `ms` milliseconds without one.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return state_->held > 0; });
}

void read_gate::open()
{
    {
        const std::lock_guard lock(state_->mutex);
        state_->opened = true;
    }
    // opened is set under the lock, and every waiter is woken after the lock is released.
    state_->changed.notify_all();
}

int read_gate::reads() const
{
    const std::lock_guard lock(state_->mutex);
    // Counted reads, both those let through and those held.
    return state_->reads;
}

}  // namespace vantrel::test
