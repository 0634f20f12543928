/*
 * Tests marks written as OFFSET[+LENGTH][=NAME], which parse_mark and parse_marks read and
 * mark_text and marks_text write. It also tests mark_set, which keeps marks sorted by offset then
 * length with one mark per offset and length. The parsing tables compare what shown() prints, or
 * the input_error message caught by result_of, so a good result and an error are checked the same
 * way. The set tests cover adding, replacing, removing, where marks lie in a shrunk file, and
 * next, previous and page lookups, each checked against a plain walk over every index.
 */
#include "core/marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"

namespace vantrel {
namespace {

// "offset+length=name", the three fields always written.
std::string shown(const mark& m)
{
    return std::to_string(m.offset) + "+" + std::to_string(m.length) + "=" + m.name;
}

// What a parse gives, or "error: " and the message of the input_error it throws.
template <class Parse>
std::string result_of(Parse&& parse)
{
    try {
        return parse();
    } catch (const input_error& e) {
        // Only input_error is caught; any other exception fails the test.
        return std::string("error: ") + e.what();
    }
}

// ---- One mark's text ---------------------------------------------------------------

struct text_row {
    const char* name;
    std::string text;
    std::string expected;  // as shown(), or the error
};

// Printed by its name: GoogleTest would print the row's bytes, the unused room of
// its strings among them, which memcheck reports as read before written.
void PrintTo(const text_row& row, std::ostream* os)
{
    *os << row.name;
}

class MarkText : public testing::TestWithParam<text_row> {};

TEST_P(MarkText, GivesTheMarkOrSaysWhatIsWrong)
{
    // Both a parsed mark and an error come back as a string for one comparison.
    EXPECT_EQ(result_of([] { return shown(parse_mark(GetParam().text)); }), GetParam().expected);
}

// Length defaults to 1 and name to empty. Blanks around the numbers are dropped, while the name
// keeps every blank. The first "=" ends the numbers, so any later "+" or "=" belongs to the name.
// Offset plus length may reach 9,223,372,036,854,775,807 but not pass it:
// 9,223,372,036,854,775,800 + 7 reaches it and + 8 passes it, so a one-byte mark can start no
// later than 9,223,372,036,854,775,806.
const std::vector<text_row> text_rows = {
    {"offset_alone", "4096", "4096+1="},
    {"hex_offset", "0x1000", "4096+1="},
    {"capital_prefix", "0XfF", "255+1="},
    {"with_length", "16+4", "16+4="},
    {"hex_length", "0x10+0x100", "16+256="},
    {"with_name", "16=header", "16+1=header"},
    {"everything", "0x10+8=magic number", "16+8=magic number"},
    {"blanks_around_the_numbers", " \t16 + 4 \t=x", "16+4=x"},
    {"name_kept_as_it_stands", "16=  two  spaces ", "16+1=  two  spaces "},
    {"equals_and_plus_in_the_name", "16+2=a=b+c", "16+2=a=b+c"},
    {"plus_only_in_the_name", "16=+4", "16+1=+4"},
    {"empty_name", "16=", "16+1="},
    {"utf8_name", "7=\xC4\x8D\xC4\x87 \xD1\x99", "7+1=\xC4\x8D\xC4\x87 \xD1\x99"},
    {"largest_offset", "9223372036854775806", "9223372036854775806+1="},
    {"reaching_the_largest_end", "9223372036854775800+7", "9223372036854775800+7="},
    {"empty", "", "error: No offset: a mark is written OFFSET[+LENGTH][=NAME], e.g. \"4096+16=header\""},
    {"name_alone", "=header", "error: No offset: a mark is written OFFSET[+LENGTH][=NAME], e.g. \"4096+16=header\""},
    {"length_alone", "+4", "error: No offset: a mark is written OFFSET[+LENGTH][=NAME], e.g. \"4096+16=header\""},
    {"not_a_number", "abc=x", "error: Not an offset: \"abc\""},
    {"relative", "-16", "error: Not an offset: \"-16\""},
    {"hex_without_prefix", "1F", "error: Not an offset: \"1F\""},
    {"blank_inside_the_number", "1 6", "error: Not an offset: \"1 6\""},
    {"no_length_after_plus", "16+=x", "error: No length after \"+\": \"16+\""},
    {"length_not_a_number", "16+four", "error: Not a length: \"four\""},
    {"two_lengths", "16+4+4", "error: Not a length: \"4+4\""},
    {"length_zero", "16+0", "error: A mark holds 1 byte or more, not 0"},
    {"offset_past_64_bits", "99999999999999999999",
     "error: Offset \"99999999999999999999\" is past the largest offset (9223372036854775807)"},
    {"offset_past_the_largest", "9223372036854775808",
     "error: Offset \"9223372036854775808\" is past the largest offset (9223372036854775807)"},
    {"end_past_the_largest", "9223372036854775800+8",
     "error: A mark of 8 bytes from 9223372036854775800 ends past the largest offset (9223372036854775807)"},
    {"line_break_in_the_name", "16=a\rb", "error: A mark's name cannot hold a line break"},
};

INSTANTIATE_TEST_SUITE_P(Table, MarkText, testing::ValuesIn(text_rows),
                         [](const testing::TestParamInfo<text_row>& info) { return info.param.name; });

TEST(MarkText, IsReadBackAsItWas)
{
    const std::vector<mark> marks = {
        {0, 1, ""},
        {16, 1, "x"},
        {4096, 16, "header"},
        {5, 2, "a=b+c = d"},
        {7, 3, " leading and trailing "},
        {9223372036854775806, 1, "\xE2\x82\xAC"},
    };
    // mark_text leaves out a length of 1 and an empty name, so {0, 1, ""} is written as "0".
    EXPECT_EQ(mark_text(marks[0]), "0");
    EXPECT_EQ(mark_text(marks[2]), "4096+16=header");
    EXPECT_EQ(mark_text(marks[3]), "5+2=a=b+c = d");
    // Each mark parses back equal to itself, including a name with leading and trailing blanks or
    // with "=" and "+" in it.
    for (const mark& m : marks)
        EXPECT_EQ(parse_mark(mark_text(m)), m) << mark_text(m);
    // The same round trip for the whole list through marks_text and parse_marks.
    EXPECT_EQ(parse_marks(marks_text(marks)), marks);
}

// ---- Lines of marks (a paste) ------------------------------------------------------

struct lines_row {
    const char* name;
    std::string text;
    std::string expected;  // the marks as shown(), each followed by ";", or the error
};

// Printed by its name: GoogleTest would print the row's bytes, the unused room of
// its strings among them, which memcheck reports as read before written.
void PrintTo(const lines_row& row, std::ostream* os)
{
    *os << row.name;
}

class MarkLines : public testing::TestWithParam<lines_row> {};

TEST_P(MarkLines, GiveEveryMarkOrNameTheBadLine)
{
    const std::string got = result_of([] {
        std::string out;
        for (const mark& m : parse_marks(GetParam().text))
            out += shown(m) + ";";
        return out;
    });
    EXPECT_EQ(got, GetParam().expected);
}

const std::vector<lines_row> lines_rows = {
    {"nothing", "", ""},
    {"one_without_newline", "5=a", "5+1=a;"},
    {"two", "5=a\n0x10+2\n", "5+1=a;16+2=;"},
    {"crlf", "5=a\r\n6=b\r\n", "5+1=a;6+1=b;"},
    {"blank_lines_passed_over", "\n  \n5\n\t\n", "5+1=;"},
    {"kept_in_the_order_given", "9\n1\n9=again\n", "9+1=;1+1=;9+1=again;"},
    {"bad_line_named", "5\n\nx=oops\n6\n", "error: Line 3: Not an offset: \"x\""},
    {"bad_first_line", "+1",
     "error: Line 1: No offset: a mark is written OFFSET[+LENGTH][=NAME], e.g. "
     "\"4096+16=header\""},
    {"lone_cr_in_a_name", "5=a\rb\n", "error: Line 1: A mark's name cannot hold a line break"},
};

INSTANTIATE_TEST_SUITE_P(Table, MarkLines, testing::ValuesIn(lines_rows),
                         [](const testing::TestParamInfo<lines_row>& info) { return info.param.name; });

// ---- The set -----------------------------------------------------------------------

std::string listed(const mark_set& set)
{
    std::string out;
    for (const mark& m : set.all())
        out += shown(m) + ";";
    return out;
}

TEST(MarkSet, KeepsItsMarksSortedByOffsetThenLength)
{
    mark_set set;
    // add returns the index the mark lands at. 50 goes to 0, {10, 4} goes before it to 0, {10, 2}
    // goes to 0 because the shorter mark comes first at one offset, and 99 goes to 3.
    EXPECT_EQ(set.add({50, 1, "c"}), 0u);
    EXPECT_EQ(set.add({10, 4, "b"}), 0u);
    EXPECT_EQ(set.add({10, 2, "a"}), 0u);
    EXPECT_EQ(set.add({99, 1, ""}), 3u);
    EXPECT_EQ(listed(set), "10+2=a;10+4=b;50+1=c;99+1=;");
}

TEST(MarkSet, KeepsOneMarkAtAPlaceWithTheLatestName)
{
    mark_set set;
    (void)set.add({10, 2, "a"});
    (void)set.add({20, 1, "b"});
    // The same offset and length replaces the name in place and returns that index; an empty name
    // replaces one too.
    EXPECT_EQ(set.add({10, 2, "renamed"}), 0u);
    EXPECT_EQ(set.add({20, 1, ""}), 1u);
    EXPECT_EQ(listed(set), "10+2=renamed;20+1=;");
    EXPECT_EQ(set.find(10, 2), 0u);
    // find needs both the offset and the length to be equal.
    EXPECT_EQ(set.find(10, 3), std::nullopt);
}

TEST(MarkSet, AddsAPasteInOneGoWithTheLastOfAPlaceWinning)
{
    mark_set set;
    (void)set.add({10, 1, "old"});
    (void)set.add({30, 1, "kept"});
    // Within the paste the later {20, 1} wins, and {10, 1, "new"} replaces the mark already there.
    set.add_all({{20, 1, "first"}, {10, 1, "new"}, {20, 1, "second"}, {5, 3, ""}});
    EXPECT_EQ(listed(set), "5+3=;10+1=new;20+1=second;30+1=kept;");
}

TEST(MarkSet, RefusesABadMarkWithoutChangingAnything)
{
    mark_set set;
    (void)set.add({10, 1, "a"});
    EXPECT_THROW((void)set.add({-1, 1, ""}), input_error);
    EXPECT_THROW((void)set.add({5, 0, ""}), input_error);
    EXPECT_THROW((void)set.add({5, 1, "two\nlines"}), input_error);
    // The paste is taken whole or not at all: {1, 1, "fine"} is not added because {2, -4} fails.
    EXPECT_THROW(set.add_all({{1, 1, "fine"}, {2, -4, "bad"}}), input_error);
    EXPECT_EQ(listed(set), "10+1=a;");
}

TEST(MarkSet, RemovesByIndex)
{
    mark_set set;
    set.add_all({{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}});
    set.remove(1);
    EXPECT_EQ(listed(set), "1+1=a;3+1=c;");
    // After index 1 is removed, two marks remain, so index 2 is out of range.
    EXPECT_THROW(set.remove(2), std::out_of_range);
    set.clear();
    EXPECT_TRUE(set.empty());
}

struct reach_row {
    const char* name;
    mark m;
    std::int64_t file_size;
    mark_reach expected;
};

// Printed by its name: GoogleTest would print the row's bytes, the unused room of
// its mark's name among them, which memcheck reports as read before written.
void PrintTo(const reach_row& row, std::ostream* os)
{
    *os << row.name;
}

class MarkReach : public testing::TestWithParam<reach_row> {};

TEST_P(MarkReach, SaysWhereAMarkLiesInAShrunkFile)
{
    EXPECT_EQ(reach_of(GetParam().m, GetParam().file_size), GetParam().expected);
}

// A mark is inside when offset plus length is at most the file size. It is partly past the end
// when it starts before the size but ends after it. It is past the end when it starts at or beyond
// the size, so in an empty file every mark is past the end.
const std::vector<reach_row> reach_rows = {
    {"last_byte", {99, 1, ""}, 100, mark_reach::inside},
    {"to_the_end", {90, 10, ""}, 100, mark_reach::inside},
    {"one_byte_over", {90, 11, ""}, 100, mark_reach::partly_past_end},
    {"at_the_end", {100, 1, ""}, 100, mark_reach::past_end},
    {"far_past", {5000, 4, ""}, 100, mark_reach::past_end},
    {"empty_file", {0, 1, ""}, 0, mark_reach::past_end},
};

INSTANTIATE_TEST_SUITE_P(Table, MarkReach, testing::ValuesIn(reach_rows),
                         [](const testing::TestParamInfo<reach_row>& info) { return info.param.name; });

TEST(MarkSet, PlacesThePastTheEndMarksLast)
{
    mark_set set;
    set.add_all({{10, 1, ""}, {99, 5, ""}, {100, 1, ""}, {300, 1, ""}});
    // first_past_end gives the index of the first mark that starts at or past the size. At 100,
    // {99, 5} does not count as past the end, giving 2. At 5 every mark is past, giving 0, and at
    // 1000 none is, giving the set's size of 4.
    EXPECT_EQ(set.first_past_end(100), 2u);
    EXPECT_EQ(set.first_past_end(101), 3u);
    EXPECT_EQ(set.first_past_end(5), 0u);
    EXPECT_EQ(set.first_past_end(1000), 4u);
}

// Next and previous against a walk over every mark, on random sets with many
// marks at one offset, and from every offset around them.
TEST(MarkSet, GoesToTheNextAndPreviousMarkAsAWalkFindsThem)
{
    // A fixed seed, so each run builds the same 20 sets.
    std::mt19937_64 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<mark> marks;
        for (int i = 0; i < 30; ++i)
            marks.push_back(
                {static_cast<std::int64_t>(random() % 60), static_cast<std::int64_t>(random() % 5 + 1), ""});
        mark_set set;
        set.add_all(marks);
        const std::int64_t file_size = 50;
        // Cursors from -1 to 61 cover positions before the first mark and past the last one.
        for (std::int64_t cursor = -1; cursor <= 61; ++cursor) {
            std::optional<std::size_t> next;
            std::optional<std::size_t> previous;
            for (std::size_t i = 0; i < set.size(); ++i) {
                const std::int64_t at = set[i].offset;
                // The walk's next is the first index that starts after the cursor and before the
                // file's end.
                if (at > cursor && at < file_size && !next)
                    next = i;
                // The walk's previous is at the largest offset below the cursor and before the
                // end. It moves only to a new offset, so it keeps the first index of that offset's
                // run.
                if (at < cursor && at < file_size && (!previous || set[*previous].offset != at))
                    previous = i;
            }
            EXPECT_EQ(set.next_after(cursor, file_size), next) << "round " << round << " cursor " << cursor;
            EXPECT_EQ(set.previous_before(cursor, file_size), previous) << "round " << round << " cursor " << cursor;
        }
    }
}

TEST(MarkSet, FindsTheMarksOnAPageAsAWalkFindsThem)
{
    std::mt19937_64 random(11);
    mark_set set;
    // Every 50th mark is up to 1,000 bytes long, so some marks start far before a page they
    // overlap.
    for (int i = 0; i < 300; ++i)
        (void)set.add({static_cast<std::int64_t>(random() % 4000),
                       static_cast<std::int64_t>(i % 50 == 0 ? random() % 1000 + 1 : random() % 8 + 1), ""});
    // Removing a mark checks lookups on a set changed after it was built.
    set.remove(17);
    for (std::int64_t first = 0; first < 4200; first += 37) {
        const byte_range page{first, 256};
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < set.size(); ++i) {
            // A mark overlaps when it starts before the page's end and ends after the page's first
            // byte.
            if (set[i].offset < page.end() && set[i].offset + set[i].length > page.first)
                expected.push_back(i);
        }
        EXPECT_EQ(set.overlapping(page), expected) << "page at " << first;
    }
    // A range of length 0 overlaps no mark.
    EXPECT_TRUE(set.overlapping({100, 0}).empty());
}

}  // namespace
}  // namespace vantrel
