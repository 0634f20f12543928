// 1,023 needles, each across an edge between two reads, found one after another
// forward and backward and all at once, with their exact offsets and lengths: a
// hex mask through the byte search, an expression through its search.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_search.h"
#include "core/expression_search.h"
#include "core/find_all.h"
#include "core/typed_input.h"
#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;

// Reads of 64 bytes over 1,024 of them: a needle across each edge but the last.
constexpr std::size_t read_size = 64;
constexpr int needle_count = 1023;
constexpr std::int64_t file_size = 1024 * static_cast<std::int64_t>(read_size);

struct needle_row {
    const char* name;
    // The bytes of needle `i`: its middle bytes above 0x7F, so that neither the
    // background (bytes below 0x40) nor they make another match.
    bytes (*needle)(int i);
    search_result (*find)(const search_request& request);
    each_result (*each)(const search_request& request, const match_sink& found);
    find_all_result (*all)(const find_all_request& request);
};

// "4D 5A ?? ?? 50 45".
const byte_pattern& mask()
{
    static const byte_pattern pattern = parse_hex_pattern("4D 5A ?? ?? 50 45");
    return pattern;
}

// "MZ", two to four bytes, "PE".
const byte_expression& expression()
{
    static const byte_expression compiled("MZ.{2,4}PE", true);
    return compiled;
}

const std::vector<needle_row> needle_rows = {
    {"mask",
     [](int i) {
         return bytes{0x4D, 0x5A, static_cast<std::uint8_t>(0x80 | i * 7), static_cast<std::uint8_t>(0x80 | i * 13),
                      0x50, 0x45};
     },
     [](const search_request& request) { return detail::find_in_file_in_reads(mask(), request, read_size, {}, {}); },
     [](const search_request& request, const match_sink& found) {
         return detail::find_each_in_reads(mask(), request, read_size, {}, {}, found);
     },
     [](const find_all_request& request) { return find_all(mask(), request); }},
    {"expression",
     [](int i) {
         bytes needle{'M', 'Z'};
         for (int k = 0; k < 2 + i % 3; ++k)
             needle.push_back(static_cast<std::uint8_t>(0x80 | (i * 7 + k)));
         needle.push_back('P');
         needle.push_back('E');
         return needle;
     },
     [](const search_request& request) {
         return detail::find_in_file_in_reads(expression(), request, read_size, {}, {});
     },
     [](const search_request& request, const match_sink& found) {
         return detail::find_each_in_reads(expression(), request, read_size, {}, {}, found);
     },
     [](const find_all_request& request) { return find_all(expression(), request); }},
};

void PrintTo(const needle_row& row, std::ostream* os)
{
    *os << row.name;
}

class Needles : public testing::TestWithParam<needle_row> {
protected:
    void SetUp() override
    {
        bytes content = test::random_bytes(static_cast<std::size_t>(file_size), 1023);
        for (std::uint8_t& b : content)
            b &= 0x3F;
        for (int i = 0; i < needle_count; ++i) {
            const bytes needle = GetParam().needle(i);
            // Needle i covers the last byte of read i and the first of read i + 1.
            const auto edge = static_cast<std::int64_t>((i + 1) * read_size);
            const std::int64_t at = edge - 1 - i % static_cast<std::int64_t>(needle.size() - 1);
            std::copy(needle.begin(), needle.end(), content.begin() + at);
            placed.push_back(byte_range{at, static_cast<std::int64_t>(needle.size())});
        }
        test::write_file(dir.path("needles.bin"), content);
        file = std::make_unique<test::open_file>(dir.path("needles.bin"));
        ASSERT_GE(file->fd(), 0);
    }

    [[nodiscard]] search_request request(std::int64_t start, search_direction direction) const
    {
        return search_request{file->fd(), file_size, start, direction};
    }

    test::temp_dir dir;
    std::unique_ptr<test::open_file> file;
    std::vector<byte_range> placed;
};

TEST_P(Needles, AreFoundOneAfterAnotherForward)
{
    std::vector<byte_range> found;
    for (std::int64_t start = 0;;) {
        const search_result r = GetParam().find(request(start, search_direction::forward));
        if (r.end != search_end::found)
            break;
        found.push_back(byte_range{r.offset, r.length});
        start = r.offset + 1;
    }
    EXPECT_EQ(found, placed);
}

TEST_P(Needles, AreFoundOneAfterAnotherBackward)
{
    std::vector<byte_range> found;
    for (std::int64_t start = file_size - 1; start >= 0;) {
        const search_result r = GetParam().find(request(start, search_direction::backward));
        if (r.end != search_end::found)
            break;
        found.insert(found.begin(), byte_range{r.offset, r.length});
        start = r.offset - 1;
    }
    EXPECT_EQ(found, placed);
}

TEST_P(Needles, AreFoundAllAtOnce)
{
    std::vector<byte_range> each;
    const each_result walked = GetParam().each(request(0, search_direction::forward), [&](const byte_range& match) {
        each.push_back(match);
        return true;
    });
    EXPECT_FALSE(walked.cancelled);
    EXPECT_EQ(each, placed);

    const find_all_result all = GetParam().all(find_all_request{file->fd(), file_size});
    EXPECT_FALSE(all.cancelled);
    EXPECT_FALSE(all.limit_reached);
    EXPECT_EQ(all.matches, placed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Needles, testing::ValuesIn(needle_rows),
                         [](const testing::TestParamInfo<needle_row>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
