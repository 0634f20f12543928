#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "test_files.h"

namespace vantrel {
namespace {

using test::describe;
using test::fixture_byte;
using test::io_error_of;

// Makes the thing a row tries to open inside `dir` and returns its name.
using make_target = std::string (*)(test::temp_dir& dir);

struct open_error_row {
    const char* name;
    make_target make;
    int code;
    const char* text;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const open_error_row& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<open_error_row> open_error_rows = {
    {"missing", [](test::temp_dir& d) { return d.path("missing"); }, 2, "File not found"},
    {"below_a_file",
     [](test::temp_dir& d) {
         test::write_fixture_file(d.path("plain"), 10);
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
         test::write_fixture_file(d.path("plain"), 10);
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
    {"socket",
     [](test::temp_dir& d) {
         d.keep_fd(test::listen_at(d.path("socket")));
         return d.path("socket");
     },
     1001, "Not a regular file"},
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
    void SetUp() override { forget_file(); }
    void TearDown() override { forget_file(); }

    [[nodiscard]] std::string row_error() const { return std::to_string(GetParam().code) + " " + GetParam().text; }

    test::temp_dir dir;
};

TEST_P(OpenError, IsReportedAndChangesNothing)
{
    const std::string target = GetParam().make(dir);
    const int fds_before = test::open_fd_count();

    // As the first open: still no file.
    EXPECT_EQ(describe(io_error_of([&] { open_file(target); })), row_error());
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_EQ(podaci.file_size, 0);
    EXPECT_EQ(test::open_fd_count(), fds_before);
    EXPECT_NO_THROW(close_file());

    // After a good open: the earlier file stays open and readable.
    const std::string good = dir.path("good.bin");
    test::write_fixture_file(good, 1000);
    open_file(good);
    podaci.current_page = 3;
    EXPECT_EQ(describe(io_error_of([&] { open_file(target); })), row_error());
    EXPECT_EQ(podaci.file_name, good);
    EXPECT_EQ(podaci.file_size, 1000);
    EXPECT_EQ(podaci.current_page, 3);
    EXPECT_EQ(test::open_fd_count(), fds_before + 1);
    const Tslog page = load_page(2);
    EXPECT_EQ(page.length, 256);
    EXPECT_EQ(page.data[0], fixture_byte(256));
    const Tslog last = load_page(4);
    EXPECT_EQ(last.length, 232);
    EXPECT_EQ(last.data[231], fixture_byte(999));
}

INSTANTIATE_TEST_SUITE_P(Targets, OpenError, testing::ValuesIn(open_error_rows),
                         [](const testing::TestParamInfo<open_error_row>& info) {
                             return std::string(info.param.name);
                         });

// The files another user may or may not read. Root reads any file whatever its
// mode, so the user is an unprivileged child.
class FileAccess : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";
        forget_file();
    }
    void TearDown() override { forget_file(); }

    test::temp_dir dir;
};

TEST_F(FileAccess, AnUnprivilegedUserIsDeniedAPrivateFileAndReadsAReadOnlyOne)
{
    const std::string private_file = dir.path("private.bin");
    const std::string read_only_file = dir.path("read_only.bin");
    test::write_fixture_file(private_file, 1000);
    test::write_fixture_file(read_only_file, 1000);
    ASSERT_EQ(::chmod(private_file.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(read_only_file.c_str(), 0444), 0);

    const std::string said = test::run_as_nobody([&] {
        std::string texts = describe(io_error_of([&] { open_file(private_file); }));
        if (!podaci.file_name.empty() || !test::access_modes_of_fds_on(private_file).empty())
            return std::string("!state changed");
        // No write permission for this user: a read-only open must still succeed.
        open_file(read_only_file);
        const Tslog first = load_page(1);
        const Tslog last = load_page(4);
        if (first.length != 256 || first.data[255] != fixture_byte(255) || last.length != 232 ||
            last.data[0] != fixture_byte(768))
            return std::string("!wrong bytes");
        texts += "|" + describe(io_error_of([] { close_file(); }));
        return texts;
    });
    EXPECT_EQ(said, "5 File access denied|no error");
}

TEST_F(FileAccess, AFileMadeUnreadableWhileOpenKeepsItsEarlierPages)
{
    const std::string name = dir.path("unreadable.bin");
    test::write_fixture_file(name, 1000);
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);

    const std::string said = test::run_as_nobody([&] {
        open_file(name);
        if (::chmod(name.c_str(), 0) != 0)
            return std::string("!chmod");
        // Pages before the last are read through the descriptor opened earlier.
        const Tslog second = load_page(2);
        if (second.length != 256 || second.data[0] != fixture_byte(256))
            return std::string("!page 2 wrong");
        // The last page opens the file afresh: refused, and the page file stays usable.
        std::string texts = describe(io_error_of([] { (void)load_page(4); }));
        const Tslog first = load_page(1);
        if (first.length != 256 || first.data[255] != fixture_byte(255))
            return std::string("!page 1 wrong after the error");
        texts += "|" + describe(io_error_of([] { (void)load_page(4); }));
        texts += "|" + describe(io_error_of([] { close_file(); }));
        return texts;
    });
    EXPECT_EQ(said, "5 File access denied|5 File access denied|no error");
}

TEST(FileDescriptors, RunningOutOfDescriptorsIsTooManyOpenFiles)
{
    forget_file();
    test::temp_dir dir;
    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);

    const std::string said = test::run_in_child([&] {
        // A sanitizer checks an object's type with a pipe the first time it meets
        // that type; meet io_error, and the calls describe() makes on it, now,
        // while descriptors are still free.
        (void)describe(io_error::from_errno(EMFILE));
        const rlimit limit{32, 32};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("!setrlimit");
        const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (spare < 0)
            return std::string("!no spare descriptor");
        std::vector<int> taken;
        for (int fd = ::dup(spare); fd >= 0; fd = ::dup(spare))
            taken.push_back(fd);
        std::string text = describe(io_error_of([&] { open_file(name); }));
        for (const int fd : taken)
            ::close(fd);
        if (!podaci.file_name.empty() || !test::access_modes_of_fds_on(name).empty())
            return std::string("!state changed");
        return text;
    });
    EXPECT_EQ(said, "4 Too many open files");
}

}  // namespace
}  // namespace vantrel
