/*
 * Tests the paging of a viewed file. open_file records a file's name and size in the shared podaci
 * state, load_page(n) returns page n (counted from 1) as 256 bytes with a length and zero padding,
 * and close_file closes the file while keeping the size. The helpers count pread calls through
 * test hooks and count the descriptors open on the file. The tests truncate, replace or unlink the
 * file while it is open and check which error each page reports and that the other pages still
 * load. Failed opens are forced at each stage through the hooks; each one must leave podaci and
 * the earlier file exactly as they were.
 */
#include "core/file_pages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"

namespace vantrel {
namespace {

using test::describe;
using test::fixture_byte;
using test::io_error_of;

// Each test starts and ends with no file open.
class FilePages : public testing::Test {
protected:
    // podaci is shared by every test, so clearing it on both sides keeps one test's open file or
    // failure out of the next.
    void SetUp() override { forget_file(); }
    void TearDown() override { forget_file(); }

    // Page n of a fixture file: `length` bytes from offset (n - 1) * 256, zeros after.
    static void expect_fixture_page(const Tslog& page, std::int32_t n, std::int32_t length)
    {
        ASSERT_EQ(page.length, length) << "page " << n;
        // Computed in 64 bits so that (n - 1) * 256 cannot overflow for a large n; for a 1000-byte
        // file, n = 4 gives start 768, so the page holds bytes 768 to 999, a length of 232.
        const std::int64_t start = (static_cast<std::int64_t>(n) - 1) * 256;
        for (int i = 0; i < 256; ++i) {
            // Bytes past the length must be zero, so a short last page carries no leftover data in
            // its buffer.
            const std::uint8_t expected = i < length ? fixture_byte(start + i) : 0;
            ASSERT_EQ(page.data[static_cast<std::size_t>(i)], expected) << "page " << n << " byte " << i;
        }
    }

    // The reads load_page(n) makes, and its page.
    static std::pair<int, Tslog> counted_load(std::int32_t n)
    {
        int reads = 0;
        test::call_hooks hooks;
        // Counts every pread and forwards it to the real call; `reads` is captured by reference,
        // so the load must run while `counting` is alive.
        hooks.pread = [&reads](int fd, void* buffer, std::size_t size, off_t offset) {
            ++reads;
            return system_calls::real().pread(fd, buffer, size, offset);
        };
        const test::scoped_hooks counting(std::move(hooks));
        Tslog page = load_page(n);
        return {reads, page};
    }

    static void expect_empty_without_reading(std::int32_t n)
    {
        // Outside pages 1..page_count, load_page must answer an empty, all-zero page without one
        // read of the file.
        const auto [reads, page] = counted_load(n);
        EXPECT_EQ(reads, 0) << "page " << n;
        EXPECT_EQ(page.length, 0) << "page " << n;
        for (const auto byte : page.data)
            ASSERT_EQ(byte, 0) << "page " << n;
    }

    test::temp_dir dir;
};

struct load_row {
    std::int64_t size;
    std::int32_t pages;
    std::int32_t last_length;
};

class LoadPage : public FilePages, public testing::WithParamInterface<load_row> {};

TEST_P(LoadPage, EveryPageHoldsItsBytesAndNothingElse)
{
    const auto& row = GetParam();
    const std::string name = dir.path("fixture.bin");
    test::write_fixture_file(name, row.size);
    // Set before the open to show that open_file leaves the current page alone.
    podaci.current_page = 7;

    open_file(name);
    EXPECT_EQ(podaci.file_name, name);
    EXPECT_EQ(podaci.file_size, row.size);
    EXPECT_EQ(podaci.current_page, 7);
    // page_count rounds the recorded size up to whole 256-byte pages: 1000 bytes gives 4, 512
    // gives 2, and 256 and 1 each give 1.
    ASSERT_EQ(page_count(podaci), row.pages);

    for (std::int32_t n = 1; n <= row.pages; ++n) {
        const bool last = n == row.pages;
        const auto [reads, page] = counted_load(n);
        expect_fixture_page(page, n, last ? row.last_length : 256);
        // A page before the last is one 256-byte read; the last goes byte by byte.
        EXPECT_EQ(reads, last ? row.last_length : 1);
        // The byte-by-byte reading of the last page must not leave a second descriptor on the file
        // behind it.
        EXPECT_EQ(test::access_modes_of_fds_on(name).size(), 1u) << "the page file, and only it, is open";
    }
    // After the last page's path has run, page 1 must still load; with one page, page 1 is itself
    // the last and was already checked.
    if (row.pages >= 2)
        expect_fixture_page(load_page(1), 1, 256);

    // Page 0, a negative page and the page just past the last all fall outside the valid range.
    expect_empty_without_reading(0);
    expect_empty_without_reading(-3);
    expect_empty_without_reading(row.pages + 1);
}

// Each last_length is the size less the full pages before it: 1000 - 3 * 256 = 232, while 512 and
// 256 end on a full page.
const std::vector<load_row> load_rows = {
    {1000, 4, 232},  // short last page
    {512, 2, 256},   // full last page
    {256, 1, 256},   // the only page is the last, full
    {1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Sizes, LoadPage, testing::ValuesIn(load_rows),
                         [](const testing::TestParamInfo<load_row>& info) {
                             // Gives test names such as size1000.
                             return "size" + std::to_string(info.param.size);
                         });

TEST_F(FilePages, CloseFileClosesOnceAndToleratesAFailedFirstOpen)
{
    // Closing with nothing open must not throw.
    EXPECT_NO_THROW(close_file());  // nothing open yet

    // The missing file fails with errno 2. The two closes that follow must still be harmless.
    EXPECT_EQ(describe(io_error_of([&] { open_file(dir.path("missing")); })), "2 File not found");
    EXPECT_NO_THROW(close_file());
    EXPECT_NO_THROW(close_file());

    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);
    open_file(name);
    EXPECT_NO_THROW(close_file());
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_TRUE(test::access_modes_of_fds_on(name).empty());
    EXPECT_EQ(podaci.file_size, 1000);  // kept, as the window may still read it
    EXPECT_NO_THROW(close_file());
}

TEST_F(FilePages, TheViewedFileIsNeverWritten)
{
    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);
    // An old modification time, so that any write would visibly move it.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Both the access and modification times are set back; only the modification time is checked
    // afterwards.
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old_times, 0), 0);
    const auto bytes_before = test::read_whole_file(name);

    open_file(name);
    const auto modes = test::access_modes_of_fds_on(name);
    ASSERT_EQ(modes.size(), 1u);
    // The one descriptor that open_file holds is read-only.
    EXPECT_EQ(modes[0], O_RDONLY);
    // Loads every page, the last one included, and then page 1 again, so the reopening path runs
    // before the access modes are checked again.
    for (std::int32_t n = 1; n <= page_count(podaci); ++n)
        (void)load_page(n);
    (void)load_page(1);
    for (const int mode : test::access_modes_of_fds_on(name))
        EXPECT_EQ(mode, O_RDONLY);
    close_file();

    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    // An unchanged modification time and unchanged bytes show that nothing wrote to the file.
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(test::read_whole_file(name), bytes_before);
}

TEST_F(FilePages, ThousandOpensLeaveNoDescriptorBehind)
{
    const std::string a = dir.path("a.bin");
    const std::string b = dir.path("b.bin");
    test::write_fixture_file(a, 1000);
    test::write_fixture_file(b, 300);
    const int before = test::open_fd_count();

    // Alternates between the two files, so every open has to drop the previous file's descriptor.
    // Every hundredth pass (i even, so file a) loads the last page. The final pass, i = 999, opens
    // b.
    for (int i = 0; i < 1000; ++i) {
        open_file(i % 2 == 0 ? a : b);
        if (i % 100 == 0)
            (void)load_page(page_count(podaci));  // the road that reopens
    }
    EXPECT_EQ(podaci.file_name, b);
    // One descriptor more than before: the file still open.
    EXPECT_EQ(test::open_fd_count(), before + 1);
    close_file();
    EXPECT_EQ(test::open_fd_count(), before);
}

TEST_F(FilePages, AShrunkFileReportsReadBeyondEndAndPageOneStillLoads)
{
    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);
    open_file(name);
    // Page_count still uses the size of 1000 recorded at open, so page 4 (bytes 768 to 999) lies
    // past the new end of 900, while page 3 (512 to 767) does not.
    ASSERT_EQ(::truncate(name.c_str(), 900), 0);
    const int fds = test::open_fd_count();

    EXPECT_EQ(describe(io_error_of([] { (void)load_page(4); })), "100 Read beyond end of file");
    EXPECT_EQ(test::open_fd_count(), fds);  // the byte file was closed on the way out
    expect_fixture_page(load_page(1), 1, 256);
    // Still the same error, not a page file left closed.
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(4); })), "100 Read beyond end of file");
    // Page 3 ends at byte 767, inside the 900 bytes left.
    expect_fixture_page(load_page(3), 3, 256);
    EXPECT_NO_THROW(close_file());
}

TEST_F(FilePages, AFileReplacedUnderItsNameIsNotShownAsTheLastPage)
{
    const std::string name = dir.path("a.bin");
    const std::string other = dir.path("b.bin");
    test::write_fixture_file(name, 1000);
    open_file(name);
    test::write_file(other, std::vector<std::uint8_t>(1000, 0xEE));
    // The open descriptor still refers to the original file; only the name now leads to the file
    // of 0xEE bytes, which is how the last page can tell the two apart.
    ASSERT_EQ(std::rename(other.c_str(), name.c_str()), 0);
    const int fds = test::open_fd_count();

    // Loading the last page looks the file up by its name and finds that it is a different file.
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(4); })), "1005 File was replaced");
    EXPECT_EQ(test::open_fd_count(), fds);
    // The pages before the last still come from the file that was opened.
    expect_fixture_page(load_page(1), 1, 256);
    expect_fixture_page(load_page(3), 3, 256);
}

TEST_F(FilePages, AFileDeletedWhileOpenStillShowsItsEarlierPages)
{
    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);
    open_file(name);
    // The held descriptor keeps the unlinked file readable, but the last page looks the name up
    // again and gets errno 2.
    ASSERT_EQ(::unlink(name.c_str()), 0);

    for (std::int32_t n = 1; n <= 3; ++n)
        expect_fixture_page(load_page(n), n, 256);
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(4); })), "2 File not found");
    expect_fixture_page(load_page(2), 2, 256);
    EXPECT_NO_THROW(close_file());
}

TEST_F(FilePages, AShortReadWhereTheNameNowLeadsToAnotherFileSaysReplaced)
{
    // The viewed file is cut short, and a larger file takes its name: the short
    // read is the viewed file's, but what the user finds under the name is the
    // other file, as the last page would tell.
    const std::string name = dir.path("a.bin");
    const std::string other = dir.path("b.bin");
    test::write_fixture_file(name, 1000);
    open_file(name);
    // At 100 bytes, the single read that page 2 makes (bytes 256 to 511) comes up short.
    ASSERT_EQ(::truncate(name.c_str(), 100), 0);
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(2); })), "100 Read beyond end of file");
    test::write_fixture_file(other, 1 << 20);
    ASSERT_EQ(std::rename(other.c_str(), name.c_str()), 0);
    // After the rename the same short read is reported as a replacement, because the name now
    // leads to the larger file; page 4, the last, says the same.
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(2); })), "1005 File was replaced");
    EXPECT_EQ(describe(io_error_of([] { (void)load_page(4); })), "1005 File was replaced");
}

TEST_F(FilePages, AnExchangedOpenFileCanBePutBack)
{
    const std::string a = dir.path("a.bin");
    const std::string b = dir.path("b.bin");
    test::write_fixture_file(a, 1000);
    test::write_fixture_file(b, 300);
    open_file(a);
    podaci.current_page = 3;

    // The returned opened_file holds the file that was on show, so it can be put back later.
    opened_file previous = exchange_open_file(open_for_paging(b));
    EXPECT_EQ(podaci.file_name, b);
    EXPECT_EQ(podaci.file_size, 300);
    EXPECT_EQ(podaci.current_page, 3);  // the caller's to set
    EXPECT_EQ(previous.name(), a);
    EXPECT_EQ(previous.size(), 1000);

    // Swapping back restores a's name and size. Pages 3 and 4 (232 bytes) load from a, and b is
    // handed out.
    const opened_file dropped = exchange_open_file(std::move(previous));
    EXPECT_EQ(podaci.file_name, a);
    EXPECT_EQ(podaci.file_size, 1000);
    expect_fixture_page(load_page(3), 3, 256);
    expect_fixture_page(load_page(4), 4, 232);
    EXPECT_EQ(dropped.name(), b);
}

// A failed open, whatever stage it failed at, leaves the file on show (or none)
// exactly as it was. Each row makes the open of a new 1000-byte file fail through
// hooks on the system calls, in place only during that open.
struct failed_open_row {
    // Becomes the test name suffix.
    const char* name;
    // Builds the hooks from the path being opened and from a spare 2000-byte file that the hooks
    // may move over it.
    test::call_hooks (*hooks)(const std::string& name, const std::string& spare);
    // The described io_error that the failed open must throw.
    const char* error;
};

const std::vector<failed_open_row> failed_open_rows = {
    {"first_read_fails",
     [](const std::string&, const std::string&) {
         test::call_hooks hooks;
         // The first pread fails with EIO, which is described with errno 5.
         hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
             errno = EIO;
             return -1;
         };
         return hooks;
     },
     "5 I/O error 5"},
    {"truncated_between_open_and_first_read",
     [](const std::string& name, const std::string&) {
         test::call_hooks hooks;
         // Cuts the file to 10 bytes before each read, so open_file's first read comes up short.
         hooks.pread = [name](int fd, void* buffer, std::size_t size, off_t offset) {
             (void)::truncate(name.c_str(), 10);
             return system_calls::real().pread(fd, buffer, size, offset);
         };
         return hooks;
     },
     "100 Read beyond end of file"},
    {"replaced_between_the_two_opens",
     [](const std::string& name, const std::string& spare) {
         test::call_hooks hooks;
         // The count sits in a shared_ptr so that every copy of the hook counts the same opens; on
         // the second open of the name, the spare file is renamed over it first.
         auto opens = std::make_shared<int>(0);
         hooks.open = [name, spare, opens](const char* path, int flags) {
             if (path == name && ++*opens == 2)
                 (void)std::rename(spare.c_str(), name.c_str());
             return system_calls::real().open(path, flags);
         };
         return hooks;
     },
     "1005 File was replaced"},
    // What a sysfs attribute does: its status promises 4096 bytes, a read gives fewer.
    {"size_overstated",
     [](const std::string& name, const std::string&) {
         (void)::truncate(name.c_str(), 20);
         test::call_hooks hooks;
         // Reports a size of 4096 for the regular file, which has been cut to 20 bytes, so reading
         // the promised size runs out early.
         hooks.fstat = [](int fd, struct stat* st) {
             const int done = system_calls::real().fstat(fd, st);
             if (done == 0 && S_ISREG(st->st_mode))
                 st->st_size = 4096;
             return done;
         };
         return hooks;
     },
     "100 Read beyond end of file"},
};

class FailedOpen : public FilePages, public testing::WithParamInterface<failed_open_row> {
protected:
    // Writes a 1000-byte target and the spare, and keeps the row's hooks only for the duration of
    // this one open. It returns the io_error the open threw.
    std::optional<io_error> failing_open()
    {
        const std::string name = dir.path("new.bin");
        const std::string spare = dir.path("spare.bin");
        test::write_fixture_file(name, 1000);
        test::write_fixture_file(spare, 2000);
        const test::scoped_hooks hooks(GetParam().hooks(name, spare));
        return io_error_of([&] { open_file(name); });
    }
};

TEST_P(FailedOpen, ChangesNothingWithNoFileOpen)
{
    // An unchanged descriptor count means the failed open closed whatever it had opened.
    const int fds = test::open_fd_count();
    EXPECT_EQ(describe(failing_open()), GetParam().error);
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_EQ(podaci.file_size, 0);
    EXPECT_EQ(test::open_fd_count(), fds);
}

TEST_P(FailedOpen, LeavesTheEarlierFileOpenAndWorking)
{
    const std::string earlier = dir.path("earlier.bin");
    test::write_fixture_file(earlier, 1000);
    open_file(earlier);
    // Set so the test can check that the failed open does not reset the page either.
    podaci.current_page = 3;
    const int fds = test::open_fd_count();

    EXPECT_EQ(describe(failing_open()), GetParam().error);
    EXPECT_EQ(podaci.file_name, earlier);
    EXPECT_EQ(podaci.file_size, 1000);
    EXPECT_EQ(podaci.current_page, 3);
    EXPECT_EQ(test::open_fd_count(), fds);
    // The earlier file still serves its middle, last (232-byte) and first pages.
    expect_fixture_page(load_page(3), 3, 256);
    expect_fixture_page(load_page(4), 4, 232);
    expect_fixture_page(load_page(1), 1, 256);
}

INSTANTIATE_TEST_SUITE_P(Stages, FailedOpen, testing::ValuesIn(failed_open_rows),
                         [](const testing::TestParamInfo<failed_open_row>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FilePages, ARealSysfsAttributeThatGivesLessThanItsSizeIsRefused)
{
    // The kernel reports 4096 bytes for every sysfs attribute, whatever it holds.
    const std::string attribute = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat st {};
    // The test skips on systems without this attribute, or where the attribute does not report
    // 4096 bytes.
    if (::stat(attribute.c_str(), &st) != 0 || st.st_size != 4096)
        GTEST_SKIP() << attribute << " is not a 4096-byte sysfs attribute here";
    // open_file reads fewer bytes than the reported 4096, so it refuses the file and leaves
    // nothing open.
    EXPECT_EQ(describe(io_error_of([&] { open_file(attribute); })), "100 Read beyond end of file");
    EXPECT_TRUE(podaci.file_name.empty());
}

}  // namespace
}  // namespace vantrel
