#include "core/file_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

struct size_row {
    std::int64_t size;
    std::int32_t pages;
    std::int32_t last_length;  // 0: an empty file has no last page
};

class PageArithmetic : public testing::TestWithParam<size_row> {};

TEST_P(PageArithmetic, CountsPagesAndTheLastPagesBytes)
{
    const TfilePodaci file{"", GetParam().size, 0};
    EXPECT_EQ(page_count(file), GetParam().pages);
    EXPECT_EQ(last_page_length(file), GetParam().last_length);
}

const std::vector<size_row> size_rows = {
    {1000, 4, 232},
    {512, 2, 256},
    {256, 1, 256},
    {255, 1, 255},
    {257, 2, 1},
    {100, 1, 100},
    {1, 1, 1},
    {0, 0, 0},
    // Past 4 GiB: the size must not be cut to 32 bits anywhere.
    {5368710120, 20971524, 232},
    // The most pages a file may have.
    {549755813632, 2147483647, 256},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PageArithmetic, testing::ValuesIn(size_rows),
                         [](const testing::TestParamInfo<size_row>& info) {
                             return "size" + std::to_string(info.param.size);
                         });

TEST(ClearPage, ZeroesEveryByteAndTheLength)
{
    Tslog page;
    page.data.fill(0xA5);
    page.length = 200;
    clear_page(page);
    EXPECT_EQ(page.length, 0);
    for (const auto byte : page.data)
        EXPECT_EQ(byte, 0);
}

}  // namespace
}  // namespace vantrel
