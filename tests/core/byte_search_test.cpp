#include "core/byte_search.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stop_token>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::describe;
using test::io_error_of;

using test::GiB;
using test::KiB;
using test::MiB;
constexpr auto read_size = static_cast<std::int64_t>(search_read_size);
constexpr code_page cp1250 = code_page::windows_1250;
constexpr code_page cp1252 = code_page::windows_1252;

static_assert(read_size == 2 * MiB, "the places below are laid out for reads of 2 MiB");

using test::file_layout;
using test::patch;
using test::write_layout;

// An open descriptor on a file written from `layout`, closed at the end.
class search_file {
public:
    search_file(const test::temp_dir& dir, const file_layout& layout) : size_(layout.size)
    {
        const std::string path = dir.path("searched.bin");
        write_layout(path, layout);
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~search_file() { ::close(fd_); }
    search_file(const search_file&) = delete;
    search_file& operator=(const search_file&) = delete;

    [[nodiscard]] search_result find(const byte_pattern& pattern, search_direction direction, std::int64_t start,
                                     std::stop_token stop = {}, const search_progress& progress = {}) const
    {
        return find_in_file(pattern, search_request{fd_, size_, start, direction}, std::move(stop), progress);
    }

    // Whether the file system reports the file's holes (so that bytes read can be
    // held to the data).
    [[nodiscard]] bool holes_reported() const { return ::lseek(fd_, 0, SEEK_HOLE) < size_; }

    [[nodiscard]] int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::int64_t size_;
};

test::call_hooks pread_hook(std::function<ssize_t(int, void*, std::size_t, off_t)> pread)
{
    test::call_hooks hooks;
    hooks.pread = std::move(pread);
    return hooks;
}

test::call_hooks lseek_hook(std::function<off_t(int, off_t, int)> lseek)
{
    test::call_hooks hooks;
    hooks.lseek = std::move(lseek);
    return hooks;
}

// "found at N", "not found" or "cancelled", for one expectation.
std::string outcome(const search_result& r)
{
    switch (r.end) {
    case search_end::found: return "found at " + std::to_string(r.offset);
    case search_end::not_found: return "not found";
    case search_end::cancelled: return "cancelled";
    }
    return "?";
}

std::string expected_outcome(std::int64_t offset)
{
    return offset < 0 ? "not found" : "found at " + std::to_string(offset);
}

// ---- Every kind of pattern in every place, both ways -----------------------------

// A pattern and the 8 bytes of the file it matches (in another case where it folds).
struct pattern_kind {
    const char* name;
    byte_pattern (*pattern)();
    bytes in_file;
    std::int64_t match_in_block;  // where in those 8 bytes the match starts
};

const std::vector<pattern_kind> kinds = {
    {"exact",
     [] {
         return byte_pattern::exact(bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04});
     },
     {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03, 0x04},
     0},
    {"one_byte_first",
     [] { return byte_pattern::exact(bytes{0xA7}); },
     {0xA7, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
     0},
    {"one_byte_last",
     [] { return byte_pattern::exact(bytes{0xA7}); },
     {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xA7},
     7},
    // "FoLdÈŠŸ!" against "fOlDèšÿ!"
    {"folded_1252",
     [] {
         return byte_pattern::ignoring_case(bytes{'F', 'o', 'L', 'd', 0xC8, 0x8A, 0x9F, '!'}, cp1252);
     },
     {'f', 'O', 'l', 'D', 0xE8, 0x9A, 0xFF, '!'},
     0},
    // "ZčŤĄĽxŹ?" against "zČťąľXź?"
    {"folded_1250",
     [] {
         return byte_pattern::ignoring_case(bytes{'Z', 0xE8, 0x8D, 0xA5, 0xBC, 'x', 0x8F, '?'}, cp1250);
     },
     {'z', 0xC8, 0x9D, 0xB9, 0xBE, 'X', 0x9F, '?'},
     0},
    // "ĄąĄąĄąĄ!" against "ąĄąĄąĄą!": A5 and B9 differ in more than one bit.
    {"folded_1250_a_ogonek",
     [] {
         return byte_pattern::ignoring_case(bytes{0xA5, 0xB9, 0xA5, 0xB9, 0xA5, 0xB9, 0xA5, '!'}, cp1250);
     },
     {0xB9, 0xA5, 0xB9, 0xA5, 0xB9, 0xA5, 0xB9, '!'},
     0},
    // "Ωačx1!" in UTF-8, each letter in either case, against "ωAČX1!"
    {"utf8_units",
     [] {
         return byte_pattern({pattern_unit{{{0xCE, 0xA9}, {0xCF, 0x89}}}, pattern_unit{{{'a'}, {'A'}}},
                              pattern_unit{{{0xC4, 0x8D}, {0xC4, 0x8C}}}, pattern_unit{{{'x'}, {'X'}}},
                              pattern_unit{{{'1'}}}, pattern_unit{{{'!'}}}});
     },
     {0xCF, 0x89, 'A', 0xC4, 0x8C, 'X', '1', '!'},
     0},
};

// A file and where a kind's 8 bytes are written in it.
struct place {
    const char* name;
    file_layout layout;
    std::int64_t block_at;
    bool written;  // false: the file does not hold the bytes; starts are taken from block_at
};

constexpr std::int64_t past_4_gib_size = 5 * GiB + 1000;
constexpr std::int64_t past_4_gib_run = 4 * GiB + MiB;

const std::vector<place> places = {
    {"offset_0", {4096, {{0, 4096}}, {}}, 0, true},
    {"across_a_page", {4096, {{0, 4096}}, {}}, 253, true},
    {"across_reads", {read_size + 4096, {{0, read_size + 4096}}, {}}, read_size - 4, true},
    {"last_byte", {4196, {{0, 4196}}, {}}, 4188, true},
    {"last_page_only", {4196, {{0, 4196}}, {}}, 4136, true},
    // A hole of 4 GiB + 1 MiB, 4 KiB of data, then a hole again.
    {"past_4_gib", {past_4_gib_size, {{past_4_gib_run, past_4_gib_run + 4096}}, {}}, past_4_gib_run + 1000, true},
    {"absent", {read_size + 4096, {{0, read_size + 4096}}, {}}, 3000, false},
};

// Names for the failure messages, in place of the structures' bytes.
void PrintTo(const pattern_kind& kind, std::ostream* os)
{
    *os << kind.name;
}

void PrintTo(const place& where, std::ostream* os)
{
    *os << where.name;
}

enum class start_at {
    far_end,
    match,
    past_match
};

using scan_row = std::tuple<place, pattern_kind, search_direction, start_at>;

class ScanPlaces : public testing::TestWithParam<scan_row> {
protected:
    test::temp_dir dir;
};

TEST_P(ScanPlaces, FindsTheMatchOnlyFromStartsThatInclude)
{
    const auto& [where, kind, direction, start] = GetParam();
    file_layout layout = where.layout;
    if (where.written)
        layout.patches.push_back({where.block_at, kind.in_file});
    const search_file file(dir, layout);

    const std::int64_t match = where.block_at + kind.match_in_block;
    const bool forward = direction == search_direction::forward;
    std::int64_t from = 0;
    std::int64_t expected = where.written ? match : -1;
    switch (start) {
    case start_at::far_end: from = forward ? 0 : layout.size - 1; break;
    case start_at::match: from = match; break;
    case start_at::past_match:
        from = forward ? match + 1 : match - 1;
        expected = -1;
        break;
    }
    const search_result r = file.find(kind.pattern(), direction, from);
    EXPECT_EQ(outcome(r), expected_outcome(expected)) << "from " << from;

    // On the sparse file: the 4 KiB of data, length - 1 bytes of hole on either
    // side of it, and one byte to see that the file still ends where it did.
    if (where.layout.size == past_4_gib_size && file.holes_reported()) {
        EXPECT_LE(r.bytes_read, 4096 + 2 * 7 + 1);
    }
}

std::string scan_row_name(const testing::TestParamInfo<scan_row>& info)
{
    const auto& [where, kind, direction, start] = info.param;
    const char* starts[] = {"from_the_far_end", "from_the_match", "from_past_the_match"};
    return std::string(where.name) + "_" + kind.name +
           (direction == search_direction::forward ? "_forward_" : "_backward_") + starts[static_cast<int>(start)];
}

INSTANTIATE_TEST_SUITE_P(Table, ScanPlaces,
                         testing::Combine(testing::ValuesIn(places), testing::ValuesIn(kinds),
                                          testing::Values(search_direction::forward, search_direction::backward),
                                          testing::Values(start_at::far_end, start_at::match, start_at::past_match)),
                         scan_row_name);

// ---- Holes: zero bytes of a pattern in them, patterns of zeros -------------------

constexpr std::int64_t hole_file_size = MiB;
constexpr std::int64_t run_start = 64 * KiB;  // 65,536
constexpr std::int64_t run_end = 68 * KiB;    // 69,632: a hole from here to the end

struct hole_row {
    const char* name;
    byte_pattern (*pattern)();
    std::vector<patch> patches;  // over a run of 0xFF at [run_start, run_end)
    search_direction direction;
    std::int64_t start;
    std::int64_t expected;
    std::int64_t most_bytes_read;  // where the file system reports holes
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const hole_row& row, std::ostream* os)
{
    *os << row.name;
}

constexpr auto fwd = search_direction::forward;
constexpr auto back = search_direction::backward;

byte_pattern abcdef_then_zeros()
{
    return byte_pattern::exact(bytes{0xAB, 0xCD, 0xEF, 0, 0, 0});
}

byte_pattern zeros_then_abcdef()
{
    return byte_pattern::exact(bytes{0, 0, 0, 0xAB, 0xCD, 0xEF});
}

byte_pattern four_zeros()
{
    return byte_pattern::exact(bytes{0, 0, 0, 0});
}

// Three places of a zero or a space each: it matches zeros.
byte_pattern zeros_or_spaces()
{
    const pattern_unit zero_or_space{{{0x00}, {0x20}}};
    return byte_pattern({zero_or_space, zero_or_space, zero_or_space});
}

const patch abcdef_at_run_end{run_end - 3, {0xAB, 0xCD, 0xEF}};
const patch abcdef_at_run_start{run_start, {0xAB, 0xCD, 0xEF}};
const patch zeros_at_run_end{run_end - 2, {0, 0}};

const std::vector<hole_row> hole_rows = {
    // The data ends with AB CD EF; the three zeros after it are the hole's.
    {"zero_tail_into_the_hole_forward", abcdef_then_zeros, {abcdef_at_run_end}, fwd, 0, 69629, 4096 + 10 + 1},
    {"zero_tail_into_the_hole_backward",
     abcdef_then_zeros,
     {abcdef_at_run_end},
     back,
     hole_file_size - 1,
     69629,
     4096 + 10 + 1},
    {"zero_tail_from_past_it", abcdef_then_zeros, {abcdef_at_run_end}, fwd, 69630, -1, 7 + 1},
    {"zero_tail_backward_from_before_it", abcdef_then_zeros, {abcdef_at_run_end}, back, 69628, -1, 4096 + 10 + 1},
    // The data starts with AB CD EF; the three zeros before it are the hole's.
    {"zero_head_from_the_hole_forward", zeros_then_abcdef, {abcdef_at_run_start}, fwd, 0, 65533, 4096 + 10 + 1},
    {"zero_head_from_the_hole_backward",
     zeros_then_abcdef,
     {abcdef_at_run_start},
     back,
     hole_file_size - 1,
     65533,
     4096 + 10 + 1},
    {"zero_head_from_past_it", zeros_then_abcdef, {abcdef_at_run_start}, fwd, 65534, -1, 4096 + 10 + 1},
    {"zero_head_backward_from_before_it", zeros_then_abcdef, {abcdef_at_run_start}, back, 65532, -1, 7},
    // Zeros: found in the hole without reading it.
    {"zeros_at_the_start_of_a_hole", four_zeros, {}, fwd, 0, 0, 0},
    {"zeros_from_inside_a_hole", four_zeros, {}, fwd, 1000, 1000, 0},
    {"zeros_after_the_data", four_zeros, {}, fwd, run_start - 1, 69632, 1 + 4096 + 3 + 1},
    {"zeros_backward_at_the_end", four_zeros, {}, back, hole_file_size - 1, 1048572, 1},
    {"zeros_backward_from_inside_a_hole", four_zeros, {}, back, 70000, 70000, 1},
    {"zeros_backward_before_the_data", four_zeros, {}, back, run_end - 1, 65532, 3 + 4096 + 3 + 1},
    // Two zeros at the end of the data and two of the hole make the first match.
    {"zeros_across_the_edge", four_zeros, {zeros_at_run_end}, fwd, run_start, 69630, 4096 + 3},
    {"zeros_across_the_edge_backward", four_zeros, {zeros_at_run_end}, back, 69631, 69631, 3 + 4096 + 3 + 1},
    {"zeros_or_spaces_in_a_hole", zeros_or_spaces, {}, fwd, 10, 10, 0},
    // "?? 0?": any byte, then one below 10.
    {"mask_of_zeros_in_a_hole",
     [] {
         return byte_pattern::masked(bytes{0x12, 0x00}, bytes{0x00, 0xF0});
     },
     {},
     fwd,
     10,
     10,
     0},
    {"mask_after_the_data",
     [] {
         return byte_pattern::masked(bytes{0xFF, 0x00}, bytes{0xFF, 0xF0});
     },
     {},
     back,
     hole_file_size - 1,
     69631,
     1 + 4096 + 1 + 1},
    {"zeros_or_spaces_past_the_data", zeros_or_spaces, {}, back, run_end + 1, run_end + 1, 1},
};

class HoleEdges : public testing::TestWithParam<hole_row> {
protected:
    test::temp_dir dir;
};

TEST_P(HoleEdges, FindTheMatchReadingOnlyNearTheData)
{
    const hole_row& row = GetParam();
    file_layout layout{hole_file_size, {}, {{run_start, bytes(4096, 0xFF)}}};
    layout.patches.insert(layout.patches.end(), row.patches.begin(), row.patches.end());
    const search_file file(dir, layout);
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    const search_result r = file.find(row.pattern(), row.direction, row.start);
    EXPECT_EQ(outcome(r), expected_outcome(row.expected));
    EXPECT_LE(r.bytes_read, row.most_bytes_read);
}

INSTANTIATE_TEST_SUITE_P(Table, HoleEdges, testing::ValuesIn(hole_rows),
                         [](const testing::TestParamInfo<hole_row>& info) { return info.param.name; });

// Many runs of data: 64 runs of 4 KiB of FF, one every 16 KiB of a 1 MiB file;
// AB CD EF 01 at 606,308, 100 bytes into run 37 (at 606,208).
struct runs_row {
    const char* name;
    bool written;
    search_direction direction;
    std::int64_t start;
    std::int64_t expected;
    std::int64_t most_bytes_read;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const runs_row& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<runs_row> runs_rows = {
    // Runs 0 to 37, each with 3 bytes of hole on either side.
    {"forward", true, fwd, 0, 606308, 38 * (4096 + 6)},
    // Runs 63 to 37, and one byte to see the file's end.
    {"backward", true, back, MiB - 1, 606308, 27 * (4096 + 6) + 1},
    {"forward_absent", false, fwd, 0, -1, 64 * (4096 + 6) + 1},
    {"backward_absent", false, back, MiB - 1, -1, 64 * (4096 + 6) + 1},
    {"forward_from_past_it", true, fwd, 606309, -1, 27 * (4096 + 6) + 1},
    {"backward_from_before_it", true, back, 606307, -1, 38 * (4096 + 6)},
};

class ManyRuns : public testing::TestWithParam<runs_row> {
protected:
    test::temp_dir dir;
};

TEST_P(ManyRuns, AreEachReadOnce)
{
    file_layout layout{MiB, {}, {}};
    for (std::int64_t run = 0; run < 64; ++run)
        layout.patches.push_back({run * 16 * KiB, bytes(4096, 0xFF)});
    if (GetParam().written)
        layout.patches.push_back({606308, {0xAB, 0xCD, 0xEF, 0x01}});
    const search_file file(dir, layout);
    if (!file.holes_reported())
        GTEST_SKIP() << "the file system of $TMPDIR does not report holes";

    const search_result r =
        file.find(byte_pattern::exact(bytes{0xAB, 0xCD, 0xEF, 0x01}), GetParam().direction, GetParam().start);
    EXPECT_EQ(outcome(r), expected_outcome(GetParam().expected));
    EXPECT_LE(r.bytes_read, GetParam().most_bytes_read);
}

INSTANTIATE_TEST_SUITE_P(Table, ManyRuns, testing::ValuesIn(runs_rows),
                         [](const testing::TestParamInfo<runs_row>& info) { return info.param.name; });

// Where lseek cannot tell data from holes, the file is all data: the same answers,
// the whole file read.
class LseekQuirks : public testing::TestWithParam<test::lseek_quirk> {
protected:
    test::temp_dir dir;
};

TEST_P(LseekQuirks, ReadEverything)
{
    // 3 MiB of data; "DE AD BE EF" at 2,500,000.
    const search_file file(dir, {3 * MiB, {{0, 3 * MiB}}, {{2500000, {0xDE, 0xAD, 0xBE, 0xEF}}}});
    const test::scoped_hooks hooks(lseek_hook(GetParam().lseek));
    const byte_pattern pattern = byte_pattern::exact(bytes{0xDE, 0xAD, 0xBE, 0xEF});

    const search_result forward = file.find(pattern, fwd, 0);
    EXPECT_EQ(outcome(forward), "found at 2500000");
    const search_result backward = file.find(pattern, back, 3 * MiB - 1);
    EXPECT_EQ(outcome(backward), "found at 2500000");
    const search_result absent = file.find(byte_pattern::exact(bytes{0xDE, 0xAD, 0xBE, 0xEE}), fwd, 0);
    EXPECT_EQ(outcome(absent), "not found");
    EXPECT_GE(absent.bytes_read, 3 * MiB);
}

INSTANTIATE_TEST_SUITE_P(Table, LseekQuirks, testing::ValuesIn(test::lseek_quirks()),
                         [](const testing::TestParamInfo<test::lseek_quirk>& info) { return info.param.name; });

// ---- Case folding and UTF-8 units in a file -------------------------------------

struct folding_row {
    const char* name;
    byte_pattern (*pattern)();
    bytes in_file;  // at offset 100 of a file of spaces
    std::int64_t expected;
};

const std::vector<folding_row> folding_rows = {
    {"c_caron_1250_small_finds_capital",
     [] {
         return byte_pattern::ignoring_case(bytes{0xE8, 'a'}, cp1250);
     },
     {0xC8, 'A'},
     100},
    {"c_caron_1250_capital_finds_small",
     [] {
         return byte_pattern::ignoring_case(bytes{0xC8, 'A'}, cp1250);
     },
     {0xE8, 'a'},
     100},
    {"e_grave_1252_small_finds_capital",
     [] {
         return byte_pattern::ignoring_case(bytes{0xE8, 'e'}, cp1252);
     },
     {0xC8, 'E'},
     100},
    {"s_caron_both_pages",
     [] {
         return byte_pattern::ignoring_case(bytes{0x9A, 0x9A}, cp1252);
     },
     {0x8A, 0x9A},
     100},
    // ź (9F) in 1250 is Ÿ in 1252: its partners differ.
    {"z_acute_1250_not_y_diaeresis",
     [] {
         return byte_pattern::ignoring_case(bytes{0x9F, 'q'}, cp1250);
     },
     {0xFF, 'q'},
     -1},
    {"y_diaeresis_1252",
     [] {
         return byte_pattern::ignoring_case(bytes{0x9F, 'q'}, cp1252);
     },
     {0xFF, 'Q'},
     100},
    {"exact_keeps_the_case",
     [] {
         return byte_pattern::exact(bytes{0xE8, 'a'});
     },
     {0xC8, 'a'},
     -1},
    {"sharp_s_has_no_partner",
     [] {
         return byte_pattern::ignoring_case(bytes{0xDF, 'x'}, cp1252);
     },
     {0xDF, 'X'},
     100},
    {"one_folded_letter", [] { return byte_pattern::ignoring_case(bytes{'q'}, cp1252); }, {'Q'}, 100},
    // "Ω" CE A9 / "ω" CF 89: the file's CE 89 ("Ή") and CF A9 ("ϩ") are other letters.
    {"utf8_mixed_bytes_are_not_a_match",
     [] {
         return byte_pattern({pattern_unit{{{0xCE, 0xA9}, {0xCF, 0x89}}}, pattern_unit{{{'z'}, {'Z'}}}});
     },
     {0xCE, 0x89, 'z', 0xCF, 0xA9, 'Z'},
     -1},
    {"utf8_after_mixed_bytes",
     [] {
         return byte_pattern({pattern_unit{{{0xCE, 0xA9}, {0xCF, 0x89}}}, pattern_unit{{{'z'}, {'Z'}}}});
     },
     {0xCE, 0x89, 'z', 0xCF, 0x89, 'Z'},
     103},
    // Σ CE A3, σ CF 83, ς CF 82: three forms of one length.
    {"utf8_three_forms",
     [] {
         return byte_pattern({pattern_unit{{{0xCE, 0xA3}, {0xCF, 0x83}, {0xCF, 0x82}}},
                              pattern_unit{{{0xCE, 0xA3}, {0xCF, 0x83}, {0xCF, 0x82}}}});
     },
     {0xCF, 0x83, 0xCE, 0xA9, 0xCF, 0x83, 0xCF, 0x82},
     104},
    // No place allows two bytes or fewer.
    {"three_alternatives_everywhere",
     [] {
         return byte_pattern({pattern_unit{{{'a'}, {'b'}, {'c'}}}, pattern_unit{{{'x'}, {'y'}, {'z'}}}});
     },
     {'a', 'q', 'c', 'z'},
     102},
};

class CaseFolding : public testing::TestWithParam<folding_row> {
protected:
    test::temp_dir dir;
};

TEST_P(CaseFolding, FindsTheOtherCaseBothWays)
{
    const search_file file(dir, {1000, {}, {{0, bytes(1000, 0x20)}, {100, GetParam().in_file}}});
    EXPECT_EQ(outcome(file.find(GetParam().pattern(), fwd, 0)), expected_outcome(GetParam().expected));
    EXPECT_EQ(outcome(file.find(GetParam().pattern(), back, 999)), expected_outcome(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, CaseFolding, testing::ValuesIn(folding_rows),
                         [](const testing::TestParamInfo<folding_row>& info) { return info.param.name; });

// ---- Small files and starts outside the file -------------------------------------

struct edge_row {
    const char* name;
    std::int64_t size;  // of spaces, "AB" at offset 0 when it fits
    search_direction direction;
    std::int64_t start;
    std::int64_t expected;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const edge_row& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<edge_row> edge_rows = {
    {"shorter_than_the_pattern", 1, fwd, 0, -1},     {"exactly_the_pattern", 2, fwd, 0, 0},
    {"exactly_the_pattern_backward", 2, back, 1, 0}, {"start_below_zero", 10, fwd, -5, 0},
    {"start_at_the_end", 10, fwd, 10, -1},           {"start_past_the_end_backward", 10, back, 1000, 0},
    {"start_below_zero_backward", 10, back, -1, -1}, {"empty_file", 0, fwd, 0, -1},
};

class SearchEdges : public testing::TestWithParam<edge_row> {
protected:
    test::temp_dir dir;
};

TEST_P(SearchEdges, AnswerWithoutFault)
{
    const edge_row& row = GetParam();
    bytes content(static_cast<std::size_t>(row.size), 0x20);
    if (row.size >= 2) {
        content[0] = 'A';
        content[1] = 'B';
    }
    const search_file file(dir, {row.size, {}, {{0, content}}});
    EXPECT_EQ(outcome(file.find(byte_pattern::exact(bytes{'A', 'B'}), row.direction, row.start)),
              expected_outcome(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, SearchEdges, testing::ValuesIn(edge_rows),
                         [](const testing::TestParamInfo<edge_row>& info) { return info.param.name; });

// ---- A find limited to a range (the selection) -------------------------------------

// A file of 100 spaces with "AB" at 10, 40 and 70; a match counts only where both
// its bytes lie in the range.
struct within_row {
    const char* name;
    search_direction direction;
    std::int64_t start;
    byte_range within;
    std::int64_t expected;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const within_row& row, std::ostream* os)
{
    *os << row.name;
}

const std::vector<within_row> within_rows = {
    {"forward_from_before_the_range", fwd, 0, {20, 60}, 40},
    {"forward_the_range_is_the_match", fwd, 0, {40, 2}, 40},
    {"forward_a_range_shorter_than_the_pattern", fwd, 0, {40, 1}, -1},
    {"forward_a_match_across_the_first_byte", fwd, 0, {41, 40}, 70},
    {"forward_a_match_across_the_end", fwd, 0, {41, 30}, -1},
    {"forward_from_inside_the_range", fwd, 41, {0, 100}, 70},
    {"forward_from_past_the_range", fwd, 80, {20, 60}, -1},
    {"forward_an_empty_range", fwd, 0, {10, 0}, -1},
    {"forward_a_range_past_the_file_end", fwd, 0, {60, 1000}, 70},
    {"forward_a_range_outside_the_file", fwd, 0, {100, 50}, -1},
    {"forward_a_range_from_below_zero", fwd, 0, {-50, 62}, 10},
    {"backward_from_past_the_range", back, 99, {20, 60}, 70},
    {"backward_the_range_is_the_match", back, 99, {70, 2}, 70},
    {"backward_a_match_across_the_end", back, 99, {0, 71}, 40},
    {"backward_a_match_across_the_first_byte", back, 99, {11, 30}, -1},
    {"backward_from_inside_the_range", back, 39, {0, 100}, 10},
    {"backward_from_before_the_range", back, 5, {20, 60}, -1},
    {"backward_a_range_shorter_than_the_pattern", back, 99, {71, 1}, -1},
};

class WithinRange : public testing::TestWithParam<within_row> {
protected:
    test::temp_dir dir;
};

TEST_P(WithinRange, FindsOnlyMatchesInsideIt)
{
    const within_row& row = GetParam();
    bytes content(100, 0x20);
    for (const std::size_t at : {10, 40, 70}) {
        content[at] = 'A';
        content[at + 1] = 'B';
    }
    write_layout(dir.path("within.bin"), {100, {}, {{0, content}}});
    const int fd = ::open(dir.path("within.bin").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    search_request request{fd, 100, row.start, row.direction};
    request.within = row.within;
    const search_result r = find_in_file(byte_pattern::exact(bytes{'A', 'B'}), request);
    ::close(fd);
    EXPECT_EQ(outcome(r), expected_outcome(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, WithinRange, testing::ValuesIn(within_rows),
                         [](const testing::TestParamInfo<within_row>& info) { return info.param.name; });

// A range in the middle of 4 MiB of data is all that is read, in both directions;
// zeros are found in a hole only where the range holds the whole match.
class WithinRangeReads : public testing::TestWithParam<search_direction> {
protected:
    test::temp_dir dir;
};

TEST_P(WithinRangeReads, OnlyTheRange)
{
    const search_file file(dir, {4 * MiB, {{0, 4 * MiB}}, {{read_size + 10, {0xFE, 0xED}}}});
    search_request request{file.fd(), 4 * MiB, GetParam() == fwd ? 0 : 4 * MiB - 1, GetParam()};
    request.within = byte_range{read_size - 50, 100};
    const search_result r = find_in_file(byte_pattern::exact(bytes{0xFE, 0xED}), request);
    EXPECT_EQ(outcome(r), "found at 2097162");
    EXPECT_LE(r.bytes_read, 100);
}

TEST_P(WithinRangeReads, ZerosInAHoleOnlyWhereTheRangeHoldsThem)
{
    // A hole to 65536, then 4 KiB of FF.
    const search_file file(dir, {MiB, {}, {{65536, bytes(4096, 0xFF)}}});
    const std::int64_t start = GetParam() == fwd ? 0 : MiB - 1;
    search_request request{file.fd(), MiB, start, GetParam()};
    request.within = byte_range{65534, 100};
    EXPECT_EQ(outcome(find_in_file(four_zeros(), request)), "not found");
    request.within = byte_range{65530, 6};
    EXPECT_EQ(outcome(find_in_file(four_zeros(), request)), GetParam() == fwd ? "found at 65530" : "found at 65532");
}

INSTANTIATE_TEST_SUITE_P(Directions, WithinRangeReads, testing::Values(fwd, back),
                         [](const testing::TestParamInfo<search_direction>& info) {
                             return info.param == fwd ? "forward" : "backward";
                         });

// ---- The longest pattern ----------------------------------------------------------

// A file of 70,000 bytes below 0x80 holds the longest pattern, of bytes above
// 0x7F, at one start. The search takes each read in pieces of 64 starts for it:
// from start 0 forward, from the last start (4,464) backward. The starts around
// the pieces' ends are found both ways.
class LongestPattern : public testing::TestWithParam<std::int64_t> {
protected:
    test::temp_dir dir;
};

TEST_P(LongestPattern, IsFoundAtEachStart)
{
    bytes longest(65536);
    for (std::size_t k = 0; k < longest.size(); ++k)
        longest[k] = static_cast<std::uint8_t>(0x80 | (k * 7 % 128));
    const search_file file(dir, {70000, {{0, 70000}}, {{GetParam(), longest}}});
    const byte_pattern pattern = byte_pattern::exact(longest);
    EXPECT_EQ(outcome(file.find(pattern, fwd, 0)), expected_outcome(GetParam()));
    EXPECT_EQ(outcome(file.find(pattern, back, 69999)), expected_outcome(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Starts, LongestPattern,
                         testing::Values(0, 1, 63, 64, 65, 127, 128, 4336, 4337, 4400, 4401, 4463, 4464),
                         [](const testing::TestParamInfo<std::int64_t>& info) {
                             return "at_" + std::to_string(info.param);
                         });

// ---- Progress, cancel, a shrinking file, a failing read --------------------------

class SearchRun : public testing::TestWithParam<search_direction> {
protected:
    test::temp_dir dir;
    const byte_pattern absent = byte_pattern::exact(bytes{0xFE, 0xED, 0xFA, 0xCE});
};

TEST_P(SearchRun, ReportsProgressReadByRead)
{
    // 5 MiB: reads of 2, 2 and 1 MiB forward; 1, 2 and 2 MiB backward.
    const search_file file(dir, {5 * MiB, {{0, 5 * MiB}}, {}});
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const bool forward = GetParam() == fwd;
    const search_result r =
        file.find(absent, GetParam(), forward ? 0 : 5 * MiB - 1, {},
                  [&](std::int64_t covered, std::int64_t total) { reports.emplace_back(covered, total); });
    EXPECT_EQ(outcome(r), "not found");
    EXPECT_EQ(r.bytes_read, 5242880);
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected =
        forward ? std::vector<std::pair<std::int64_t, std::int64_t>>{{2097152, 5242880},
                                                                     {4194304, 5242880},
                                                                     {5242880, 5242880}}
                : std::vector<std::pair<std::int64_t, std::int64_t>>{
                      {1048576, 5242880}, {3145728, 5242880}, {5242880, 5242880}};
    EXPECT_EQ(reports, expected);
}

TEST_P(SearchRun, CancelledFromTheProgressStopsAfterThatRead)
{
    const search_file file(dir, {16 * MiB, {{0, 16 * MiB}}, {}});
    std::stop_source source;
    int reports = 0;
    const search_result r = file.find(absent, GetParam(), GetParam() == fwd ? 0 : 16 * MiB - 1, source.get_token(),
                                      [&](std::int64_t, std::int64_t) {
                                          ++reports;
                                          source.request_stop();
                                      });
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_EQ(r.bytes_read, 2097152);
    EXPECT_EQ(reports, 1);
}

TEST_P(SearchRun, CancelledBeforeItStartsReadsNothing)
{
    const search_file file(dir, {MiB, {{0, MiB}}, {}});
    std::stop_source source;
    source.request_stop();
    const search_result r = file.find(absent, GetParam(), GetParam() == fwd ? 0 : MiB - 1, source.get_token());
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_EQ(r.bytes_read, 0);
}

TEST_P(SearchRun, AStopDuringTheSetUpEndsItCancelled)
{
    // The longest pattern, case-insensitive; also on a file shorter than it,
    // where the search would have nothing to read.
    const byte_pattern longest = byte_pattern::ignoring_case(bytes(65536, 'q'), cp1252);
    std::stop_source source;
    source.request_stop();
    for (const std::int64_t size : {std::int64_t{1000}, MiB}) {
        const search_file file(dir, {size, {{0, size}}, {}});
        const search_result r = file.find(longest, GetParam(), GetParam() == fwd ? 0 : size - 1, source.get_token());
        EXPECT_EQ(outcome(r), "cancelled") << "file of " << size << " bytes";
        EXPECT_EQ(r.bytes_read, 0);
    }
}

TEST_P(SearchRun, AStopDuringAReadEndsItBeforeTheReadIsSearchedThrough)
{
    // The longest pattern, of bytes above 0x7F, at 1 MiB and at 3 MiB of 4 MiB:
    // in the first read either way. The stop comes while that read is made.
    bytes longest(65536);
    for (std::size_t k = 0; k < longest.size(); ++k)
        longest[k] = static_cast<std::uint8_t>(0x80 | (k * 7 % 128));
    const search_file file(dir, {4 * MiB, {{0, 4 * MiB}}, {{MiB, longest}, {3 * MiB, longest}}});
    const byte_pattern pattern = byte_pattern::exact(longest);
    const std::int64_t start = GetParam() == fwd ? 0 : 4 * MiB - 1;
    EXPECT_EQ(outcome(file.find(pattern, GetParam(), start)),
              GetParam() == fwd ? "found at 1048576" : "found at 3145728");

    std::stop_source source;
    const test::scoped_hooks hooks(pread_hook([&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        source.request_stop();
        return system_calls::real().pread(fd, buffer, size, offset);
    }));
    const search_result r = file.find(pattern, GetParam(), start, source.get_token());
    EXPECT_EQ(outcome(r), "cancelled");
    EXPECT_EQ(r.bytes_read, 2 * MiB);
}

TEST_P(SearchRun, AFileThatShrinksIsReadBeyondItsEnd)
{
    const std::string path = dir.path("shrinking.bin");
    write_layout(path, {8 * MiB, {{0, 8 * MiB}}, {}});
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto shrink = [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(path.c_str(), 3 * MiB), 0); };
    const search_request request{fd, 8 * MiB, GetParam() == fwd ? 0 : 8 * MiB - 1, GetParam()};
    EXPECT_EQ(describe(io_error_of([&] { (void)find_in_file(absent, request, {}, shrink); })),
              "100 Read beyond end of file");
    ::close(fd);
}

TEST_P(SearchRun, AFileThatShrankInAHoleIsReadBeyondItsEnd)
{
    // Measured at 100 MiB with data in its first MiB; now 1 MiB long. What was its
    // hole is no longer in the file: neither "not found" nor a pattern of zeros
    // found there.
    const std::string path = dir.path("shrunk.bin");
    write_layout(path, {MiB, {{0, MiB}}, {}});
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const byte_pattern& pattern : {absent, byte_pattern::exact(bytes{0, 0, 0, 0, 0, 0, 0, 0})}) {
        const search_request request{fd, 100 * MiB, GetParam() == fwd ? 0 : 100 * MiB - 1, GetParam()};
        EXPECT_EQ(describe(io_error_of([&] { (void)find_in_file(pattern, request); })), "100 Read beyond end of file");
    }
    ::close(fd);
}

TEST_P(SearchRun, AFailedReadThrowsItsError)
{
    const search_file file(dir, {5 * MiB, {{0, 5 * MiB}}, {}});
    int reads = 0;
    const test::scoped_hooks hooks(pread_hook([&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (++reads == 2) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    }));
    EXPECT_EQ(describe(io_error_of([&] { (void)file.find(absent, GetParam(), GetParam() == fwd ? 0 : 5 * MiB - 1); })),
              "5 I/O error 5");
    EXPECT_EQ(reads, 2);
}

TEST_P(SearchRun, ShortReadsAndInterruptionsAreReadAgain)
{
    // DE AD BE EF at 3,000,000; every read gives at most 1,000 bytes, and every
    // third one is interrupted first.
    const search_file file(dir, {5 * MiB, {{0, 5 * MiB}}, {{3000000, {0xDE, 0xAD, 0xBE, 0xEF}}}});
    int calls = 0;
    const test::scoped_hooks hooks(pread_hook([&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, std::min<std::size_t>(size, 1000), offset);
    }));
    const byte_pattern pattern = byte_pattern::exact(bytes{0xDE, 0xAD, 0xBE, 0xEF});
    EXPECT_EQ(outcome(file.find(pattern, GetParam(), GetParam() == fwd ? 0 : 5 * MiB - 1)), "found at 3000000");
}

INSTANTIATE_TEST_SUITE_P(Directions, SearchRun, testing::Values(fwd, back),
                         [](const testing::TestParamInfo<search_direction>& info) {
                             return std::string(info.param == fwd ? "forward" : "backward");
                         });

}  // namespace
}  // namespace vantrel
