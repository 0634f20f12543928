#include "core/file_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/record_file.h"
#include "test_files.h"

namespace vantrel {
namespace {

using test::io_error_of;
using test::pattern_byte;

// Each test starts and ends with no file open.
class FilePages : public testing::Test {
protected:
    void SetUp() override { test::reset_file_pages(); }
    void TearDown() override { test::reset_file_pages(); }

    // Page n of a pattern file: `length` bytes from offset (n - 1) * 256, zeros after.
    static void expect_pattern_page(const Tslog& page, std::int32_t n, std::int32_t length)
    {
        ASSERT_EQ(page.length, length) << "page " << n;
        const std::int64_t start = (static_cast<std::int64_t>(n) - 1) * 256;
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t expected = i < length ? pattern_byte(start + i) : 0;
            ASSERT_EQ(page.data[static_cast<std::size_t>(i)], expected) << "page " << n << " byte " << i;
        }
    }

    static void expect_empty_without_reading(std::int32_t n)
    {
        const auto reads = record_file::read_calls();
        const Tslog page = load_page(n);
        EXPECT_EQ(record_file::read_calls(), reads) << "page " << n;
        EXPECT_EQ(page.length, 0) << "page " << n;
        for (const auto byte : page.data)
            ASSERT_EQ(byte, 0) << "page " << n;
    }

    static void expect_error(const std::optional<io_error>& e, int code, const char* text)
    {
        ASSERT_TRUE(e.has_value()) << "no io_error";
        EXPECT_EQ(e->code(), code);
        EXPECT_STREQ(e->what(), text);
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
    test::write_pattern_file(name, row.size);
    podaci.current_page = 7;

    open_file(name);
    EXPECT_EQ(podaci.file_name, name);
    EXPECT_EQ(podaci.file_size, row.size);
    EXPECT_EQ(podaci.current_page, 7);
    ASSERT_EQ(page_count(podaci), row.pages);

    for (std::int32_t n = 1; n <= row.pages; ++n) {
        const bool last = n == row.pages;
        const auto reads = record_file::read_calls();
        const Tslog page = load_page(n);
        expect_pattern_page(page, n, last ? row.last_length : 256);
        // A page before the last is one 256-byte read; the last goes byte by byte.
        EXPECT_EQ(record_file::read_calls() - reads, last ? static_cast<std::uint64_t>(row.last_length) : 1u);
        EXPECT_TRUE(page_file_is_open());
    }
    if (row.pages >= 2)
        expect_pattern_page(load_page(1), 1, 256);

    expect_empty_without_reading(0);
    expect_empty_without_reading(-3);
    expect_empty_without_reading(row.pages + 1);
}

const std::vector<load_row> load_rows = {
    {1000, 4, 232},  // short last page
    {512, 2, 256},   // full last page
    {256, 1, 256},   // the only page is the last, full
    {1, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Sizes, LoadPage, testing::ValuesIn(load_rows),
                         [](const testing::TestParamInfo<load_row>& info) {
                             return "size" + std::to_string(info.param.size);
                         });

TEST_F(FilePages, CloseFileClosesOnceAndToleratesAFailedFirstOpen)
{
    EXPECT_NO_THROW(close_file());  // nothing open yet

    expect_error(io_error_of([&] { open_file(dir.path("missing")); }), 2, "File not found");
    EXPECT_NO_THROW(close_file());
    EXPECT_NO_THROW(close_file());

    const std::string name = dir.path("a.bin");
    test::write_pattern_file(name, 1000);
    open_file(name);
    EXPECT_NO_THROW(close_file());
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_FALSE(page_file_is_open());
    EXPECT_EQ(podaci.file_size, 1000);  // kept, as the window may still read it
    EXPECT_NO_THROW(close_file());
}

TEST_F(FilePages, TheViewedFileIsNeverWritten)
{
    const std::string name = dir.path("a.bin");
    test::write_pattern_file(name, 1000);
    // An old modification time, so that any write would visibly move it.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old_times, 0), 0);
    const auto bytes_before = test::read_whole_file(name);

    open_file(name);
    const auto modes = test::access_modes_of_fds_on(name);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0], O_RDONLY);
    for (std::int32_t n = 1; n <= page_count(podaci); ++n)
        (void)load_page(n);
    (void)load_page(1);
    for (const int mode : test::access_modes_of_fds_on(name))
        EXPECT_EQ(mode, O_RDONLY);
    close_file();

    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(test::read_whole_file(name), bytes_before);
}

TEST_F(FilePages, ThousandOpensLeaveNoDescriptorBehind)
{
    const std::string a = dir.path("a.bin");
    const std::string b = dir.path("b.bin");
    test::write_pattern_file(a, 1000);
    test::write_pattern_file(b, 300);
    const int before = test::open_fd_count();

    for (int i = 0; i < 1000; ++i) {
        open_file(i % 2 == 0 ? a : b);
        if (i % 100 == 0)
            (void)load_page(page_count(podaci));  // the road that reopens
    }
    EXPECT_EQ(podaci.file_name, b);
    EXPECT_EQ(test::open_fd_count(), before + 1);
    close_file();
    EXPECT_EQ(test::open_fd_count(), before);
}

TEST_F(FilePages, AShrunkFileReportsReadBeyondEndAndPageOneStillLoads)
{
    const std::string name = dir.path("a.bin");
    test::write_pattern_file(name, 1000);
    open_file(name);
    ASSERT_EQ(::truncate(name.c_str(), 900), 0);
    const int fds = test::open_fd_count();

    expect_error(io_error_of([] { (void)load_page(4); }), 100, "Read beyond end of file");
    EXPECT_TRUE(page_file_is_open());
    EXPECT_EQ(test::open_fd_count(), fds);  // the byte file was closed on the way out
    expect_pattern_page(load_page(1), 1, 256);
    // Still the same error, not a page file left closed.
    expect_error(io_error_of([] { (void)load_page(4); }), 100, "Read beyond end of file");
    expect_pattern_page(load_page(3), 3, 256);
    EXPECT_NO_THROW(close_file());
}

TEST_F(FilePages, AFileReplacedUnderItsNameIsNotShownAsTheLastPage)
{
    const std::string name = dir.path("a.bin");
    const std::string other = dir.path("b.bin");
    test::write_pattern_file(name, 1000);
    open_file(name);
    test::write_file(other, std::vector<std::uint8_t>(1000, 0xEE));
    ASSERT_EQ(std::rename(other.c_str(), name.c_str()), 0);
    const int fds = test::open_fd_count();

    expect_error(io_error_of([] { (void)load_page(4); }), 1005, "File was replaced");
    EXPECT_TRUE(page_file_is_open());
    EXPECT_EQ(test::open_fd_count(), fds);
    // The pages before the last still come from the file that was opened.
    expect_pattern_page(load_page(1), 1, 256);
    expect_pattern_page(load_page(3), 3, 256);
}

TEST_F(FilePages, AFileDeletedWhileOpenStillShowsItsEarlierPages)
{
    const std::string name = dir.path("a.bin");
    test::write_pattern_file(name, 1000);
    open_file(name);
    ASSERT_EQ(::unlink(name.c_str()), 0);

    for (std::int32_t n = 1; n <= 3; ++n)
        expect_pattern_page(load_page(n), n, 256);
    expect_error(io_error_of([] { (void)load_page(4); }), 2, "File not found");
    expect_pattern_page(load_page(2), 2, 256);
    EXPECT_NO_THROW(close_file());
}

}  // namespace
}  // namespace vantrel
