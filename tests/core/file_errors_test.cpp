#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "core/record_file.h"
#include "test_files.h"

namespace vantrel {
namespace {

using test::io_error_of;
using test::pattern_byte;

// Makes the thing a row tries to open inside `dir` and returns its name.
using make_target = std::string (*)(test::temp_dir& dir);

struct open_error_row {
    const char* name;
    make_target make;
    int code;
    const char* text;
};

std::string listening_socket(test::temp_dir& dir)
{
    const std::string name = dir.path("socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "socket() failed";
    dir.keep_fd(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)
        return "bind() failed";
    return name;
}

const std::vector<open_error_row> open_error_rows = {
    {"missing", [](test::temp_dir& d) { return d.path("missing"); }, 2, "File not found"},
    {"below_a_file",
     [](test::temp_dir& d) {
         test::write_pattern_file(d.path("plain"), 10);
         return d.path("plain/inside");
     },
     2, "File not found"},
    {"symlink_loop",
     [](test::temp_dir& d) {
         (void)::symlink(d.path("loop").c_str(), d.path("loop").c_str());
         return d.path("loop");
     },
     2, "File not found"},
    // Everything before the NUL names a real file, which must not be opened instead.
    {"embedded_nul",
     [](test::temp_dir& d) {
         test::write_pattern_file(d.path("plain"), 10);
         return d.path("plain") + std::string(1, '\0') + "rest";
     },
     3, "Invalid filename"},
    {"name_too_long", [](test::temp_dir& d) { return d.path(std::string(300, 'n')); }, 3, "Invalid filename"},
    {"folder",
     [](test::temp_dir& d) {
         (void)::mkdir(d.path("folder").c_str(), 0755);
         return d.path("folder");
     },
     1002, "Is a folder"},
    // No writer ever comes: an open that waited for one would hang here.
    {"fifo",
     [](test::temp_dir& d) {
         (void)::mkfifo(d.path("fifo").c_str(), 0644);
         return d.path("fifo");
     },
     1001, "Not a regular file"},
    {"socket", listening_socket, 1001, "Not a regular file"},
    {"char_device", [](test::temp_dir&) { return std::string("/dev/null"); }, 1001, "Not a regular file"},
    {"empty",
     [](test::temp_dir& d) {
         test::write_file(d.path("empty"), {});
         return d.path("empty");
     },
     1004, "File is empty"},
    // 600 GiB: 2,516,582,400 pages. Sparse, so it costs no disk.
    {"too_many_pages",
     [](test::temp_dir& d) {
         test::make_sparse_file(d.path("huge"), 644245094400, 0, {1});
         return d.path("huge");
     },
     1003, "File too large"},
};

class OpenError : public testing::TestWithParam<open_error_row> {
protected:
    void SetUp() override { test::reset_file_pages(); }
    void TearDown() override { test::reset_file_pages(); }

    void expect_row_error(const std::string& target)
    {
        const auto e = io_error_of([&] { open_file(target); });
        ASSERT_TRUE(e.has_value()) << "no io_error";
        EXPECT_EQ(e->code(), GetParam().code);
        EXPECT_STREQ(e->what(), GetParam().text);
    }

    test::temp_dir dir;
};

TEST_P(OpenError, IsReportedAndChangesNothing)
{
    const std::string target = GetParam().make(dir);
    const int fds_before = test::open_fd_count();

    // As the first open: still no file.
    expect_row_error(target);
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_EQ(podaci.file_size, 0);
    EXPECT_FALSE(page_file_is_open());
    EXPECT_EQ(test::open_fd_count(), fds_before);
    EXPECT_NO_THROW(close_file());

    // After a good open: the earlier file stays open and readable.
    const std::string good = dir.path("good.bin");
    test::write_pattern_file(good, 1000);
    open_file(good);
    podaci.current_page = 3;
    expect_row_error(target);
    EXPECT_EQ(podaci.file_name, good);
    EXPECT_EQ(podaci.file_size, 1000);
    EXPECT_EQ(podaci.current_page, 3);
    EXPECT_EQ(test::open_fd_count(), fds_before + 1);
    const Tslog page = load_page(2);
    EXPECT_EQ(page.length, 256);
    EXPECT_EQ(page.data[0], pattern_byte(256));
    const Tslog last = load_page(4);
    EXPECT_EQ(last.length, 232);
    EXPECT_EQ(last.data[231], pattern_byte(999));
}

INSTANTIATE_TEST_SUITE_P(Targets, OpenError, testing::ValuesIn(open_error_rows),
                         [](const testing::TestParamInfo<open_error_row>& info) {
                             return std::string(info.param.name);
                         });

// Runs `body` in a forked child and returns its exit status; the child never
// returns into the test runner.
template <class Body>
int run_in_child(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
            status = 98;
        }
        ::_exit(status);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The exit codes the children below use to say what went wrong.
enum child_result {
    child_ok = 0,
    child_no_drop = 10,
    child_no_error = 11,
    child_wrong_error = 12,
    child_state_changed = 13,
    child_wrong_bytes = 14,
};

TEST(FileAccess, AnUnprivilegedUserIsDeniedAPrivateFileAndReadsAReadOnlyOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create files another user may not read";
    test::reset_file_pages();
    test::temp_dir dir;
    const std::string private_file = dir.path("private.bin");
    const std::string read_only_file = dir.path("read_only.bin");
    test::write_pattern_file(private_file, 1000);
    test::write_pattern_file(read_only_file, 1000);
    ASSERT_EQ(::chmod(private_file.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(read_only_file.c_str(), 0444), 0);

    const int result = run_in_child([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            return child_no_drop;
        const auto e = io_error_of([&] { open_file(private_file); });
        if (!e)
            return child_no_error;
        if (e->code() != 5 || std::string(e->what()) != "File access denied")
            return child_wrong_error;
        if (!podaci.file_name.empty() || page_file_is_open())
            return child_state_changed;

        // No write permission for this user: a read-only open must still succeed.
        open_file(read_only_file);
        const Tslog first = load_page(1);
        const Tslog last = load_page(4);
        if (first.length != 256 || first.data[255] != pattern_byte(255) || last.length != 232 ||
            last.data[0] != pattern_byte(768))
            return child_wrong_bytes;
        close_file();
        return child_ok;
    });
    EXPECT_EQ(result, child_ok);
}

TEST(FileAccess, RunningOutOfDescriptorsIsTooManyOpenFiles)
{
    test::reset_file_pages();
    test::temp_dir dir;
    const std::string name = dir.path("a.bin");
    test::write_pattern_file(name, 1000);

    const int result = run_in_child([&] {
        // A sanitizer checks an object's type with a pipe the first time it meets
        // that type; meet io_error now, while descriptors are still free.
        (void)io_error_from_errno(EMFILE);
        const rlimit limit{32, 32};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return child_no_drop;
        const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (spare < 0)
            return child_no_drop;
        std::vector<int> taken;
        for (int fd = ::dup(spare); fd >= 0; fd = ::dup(spare))
            taken.push_back(fd);
        const auto e = io_error_of([&] { open_file(name); });
        for (const int fd : taken)
            ::close(fd);
        if (!e)
            return child_no_error;
        if (e->code() != 4 || std::string(e->what()) != "Too many open files")
            return child_wrong_error;
        if (!podaci.file_name.empty() || page_file_is_open())
            return child_state_changed;
        return child_ok;
    });
    EXPECT_EQ(result, child_ok);
}

}  // namespace
}  // namespace vantrel
