/*
 * Tests opening files larger than 4 GiB with open_file, which fills podaci with the file's name
 * and size, and reading their 256-byte pages with load_page, which numbers pages from 1. Sparse
 * files hold marked pages at their ends, so a page read from any other offset would not give the
 * expected bytes. The largest page count tested is 2,147,483,647, the largest std::int32_t. One
 * byte more makes open_file throw and leave nothing open.
 */
#include "core/file_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"

namespace vantrel {
namespace {

using test::io_error_of;

// Sparse files: ftruncate reserves no disk, only the written bytes take space.
class LargeFile : public testing::Test {
protected:
    // Calls forget_file before and after each test, so a file opened by one test never stays in
    // podaci for the next.
    void SetUp() override { forget_file(); }
    void TearDown() override { forget_file(); }

    // 256 bytes that differ from the zeros around them and from each other.
    static std::vector<std::uint8_t> marked_page(std::uint8_t seed)
    {
        std::vector<std::uint8_t> bytes(256);
        // Multiplying i by 3, an odd number, gives 256 different residues modulo 256, so the 256
        // bytes all differ from each other.
        for (int i = 0; i < 256; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i * 3 + 1);
        return bytes;
    }

    static void expect_page(const Tslog& page, std::int32_t length, const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(page.length, length);
        for (int i = 0; i < 256; ++i) {
            // Past the page's length, the data must hold zeros.
            const std::uint8_t expected = i < length ? bytes[static_cast<std::size_t>(i)] : 0;
            ASSERT_EQ(page.data[static_cast<std::size_t>(i)], expected) << "byte " << i;
        }
    }

    test::temp_dir dir;
};

TEST_F(LargeFile, PagesPastFourGibibytesAreReadFromTheirOffsets)
{
    // 5 GiB + 1000 bytes: 20,971,524 pages, the last one 232 bytes at offset
    // 5,368,709,888, the one before it at 5,368,709,632.
    const std::string name = dir.path("big.bin");
    const auto before_last = marked_page(0x11);
    const auto last = marked_page(0x77);
    std::vector<std::uint8_t> tail = before_last;
    // before_last in full, then the first 232 bytes of last: 488 bytes written from 5,368,709,632
    // to the file's end.
    tail.insert(tail.end(), last.begin(), last.begin() + 232);
    test::make_sparse_file(name, 5368710120, 5368709632, tail);

    open_file(name);
    EXPECT_EQ(podaci.file_size, 5368710120);
    ASSERT_EQ(page_count(podaci), 20971524);
    EXPECT_EQ(last_page_length(podaci), 232);
    expect_page(load_page(20971524), 232, last);
    expect_page(load_page(20971523), 256, before_last);
    // Page 1 lies in the unwritten part and reads as zeros.
    expect_page(load_page(1), 256, std::vector<std::uint8_t>(256, 0));
}

TEST_F(LargeFile, TheMostPagesAFileMayHaveStillOpen)
{
    // 2,147,483,647 pages of 256 bytes: the last page starts at 549,755,813,376.
    const std::string name = dir.path("largest.bin");
    const auto before_last = marked_page(0x20);
    const auto last = marked_page(0x90);
    std::vector<std::uint8_t> tail = before_last;
    tail.insert(tail.end(), last.begin(), last.end());
    test::make_sparse_file(name, 549755813632, 549755813120, tail);

    open_file(name);
    EXPECT_EQ(podaci.file_size, 549755813632);
    ASSERT_EQ(page_count(podaci), 2147483647);
    expect_page(load_page(2147483647), 256, last);
    expect_page(load_page(2147483646), 256, before_last);
}

TEST_F(LargeFile, OneByteMoreIsTooLarge)
{
    const std::string name = dir.path("largest_plus_one.bin");
    // 549,755,813,633 bytes would need 2,147,483,648 pages, one more than the largest
    // std::int32_t.
    test::make_sparse_file(name, 549755813633, 0, {1});
    const auto e = io_error_of([&] { open_file(name); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), 1003);
    EXPECT_STREQ(e->what(), "File too large");
    // The failed open leaves podaci.file_name empty and no descriptor open on the file.
    EXPECT_TRUE(podaci.file_name.empty());
    EXPECT_TRUE(test::access_modes_of_fds_on(name).empty());
}

}  // namespace
}  // namespace vantrel
