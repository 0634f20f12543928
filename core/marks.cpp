/*
 * Checks, orders and parses marks, and writes them back as text. A mark_set keeps its vector
 * sorted by `before` (offset, then length), with `same_place` telling duplicates apart, so every
 * query is a binary search. longest_ bounds how far back a mark that reaches a range can start.
 * add and add_all keep one mark at each place by taking over the name or dropping duplicates.
 * parse_mark turns a line into a checked mark, and mark_text writes it back.
 */
#include "core/marks.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/errors.h"
#include "core/typed_input.h"

namespace vantrel {

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

// The name plays no part, so marks at one place are equivalent in this order.
bool before(const mark& a, const mark& b)
{
    return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
}

bool same_place(const mark& a, const mark& b)
{
    return a.offset == b.offset && a.length == b.length;
}

// The offset or length a mark's text gives, refused past the largest offset.
std::int64_t count_in(std::string_view number, bool is_length)
{
    const std::optional<std::uint64_t> count = parse_byte_count(number, is_length);
    // A count the parser refuses and one above the largest offset both end in this error, so the
    // cast below never wraps.
    if (!count || *count > static_cast<std::uint64_t>(largest))
        throw input_error(std::string(is_length ? "Length " : "Offset ") + quoted_input(number) +
                          " is past the largest offset (" + std::to_string(largest) + ")");
    return static_cast<std::int64_t>(*count);
}

}  // namespace

void check_mark(const mark& m)
{
    if (m.offset < 0)
        throw input_error("A mark's offset cannot be negative: " + std::to_string(m.offset));
    if (m.length < 1)
        throw input_error("A mark holds 1 byte or more, not " + std::to_string(m.length));
    // Written as a subtraction so that the check cannot overflow: offset is 0 or more here. For
    // example, offset largest - 3 with length 4 fails.
    if (m.length > largest - m.offset)
        throw input_error("A mark of " + std::to_string(m.length) + " bytes from " + std::to_string(m.offset) +
                          " ends past the largest offset (" + std::to_string(largest) + ")");
    if (m.name.find_first_of("\r\n") != std::string::npos)
        throw input_error("A mark's name cannot hold a line break");
}

mark_reach reach_of(const mark& m, std::int64_t file_size)
{
    // For a 100-byte file: a mark at 100 is past_end; 96 with length 4 ends at 100 and is inside;
    // 96 with length 5 is partly_past_end.
    if (m.offset >= file_size)
        return mark_reach::past_end;
    return m.offset + m.length > file_size ? mark_reach::partly_past_end : mark_reach::inside;
}

std::size_t mark_set::add(mark m)
{
    check_mark(m);
    // The first mark not ordered before m; when one holds m's place, it is this one.
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), m, before);
    if (at != marks_.end() && same_place(*at, m)) {
        at->name = std::move(m.name);
        return static_cast<std::size_t>(at - marks_.begin());
    }
    // The length is new to the set here. A renamed mark (above) keeps its length, so longest_
    // needs no change there.
    longest_ = std::max(longest_, m.length);
    const auto added = marks_.insert(at, std::move(m));
    return static_cast<std::size_t>(added - marks_.begin());
}

void mark_set::add_all(std::vector<mark> marks)
{
    for (const mark& m : marks)
        check_mark(m);
    // Of the marks at one place the first in this order stays, after a stable sort:
    // the new ones from the last given, then the old one.
    std::reverse(marks.begin(), marks.end());
    marks.insert(marks.end(), std::make_move_iterator(marks_.begin()), std::make_move_iterator(marks_.end()));
    std::stable_sort(marks.begin(), marks.end(), before);
    marks.erase(std::unique(marks.begin(), marks.end(), same_place), marks.end());
    marks_ = std::move(marks);
    // Recomputed from the merged list, which also drops any excess left by earlier removals.
    longest_ = 0;
    for (const mark& m : marks_)
        longest_ = std::max(longest_, m.length);
}

void mark_set::remove(std::size_t index)
{
    if (index >= marks_.size())
        throw std::out_of_range("no mark " + std::to_string(index) + " of " + std::to_string(marks_.size()));
    marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(index));
    // A longest_ left too large only moves overlapping's scan further back; each mark found there
    // is still tested.
    if (marks_.empty())
        longest_ = 0;
}

void mark_set::clear()
{
    marks_.clear();
    longest_ = 0;
}

std::optional<std::size_t> mark_set::find(std::int64_t offset, std::int64_t length) const
{
    // The empty name does not matter, since `before` and `same_place` ignore names.
    const mark key{offset, length, {}};
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), key, before);
    if (at == marks_.end() || !same_place(*at, key))
        return std::nullopt;
    return static_cast<std::size_t>(at - marks_.begin());
}

std::optional<std::size_t> mark_set::next_after(std::int64_t offset, std::int64_t file_size) const
{
    // The first mark that starts past `offset`, and the shortest at its offset, since length is
    // the second key. When it is past the file's end, every later one is too.
    const auto at = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                     [](std::int64_t o, const mark& m) { return o < m.offset; });
    if (at == marks_.end() || at->offset >= file_size)
        return std::nullopt;
    return static_cast<std::size_t>(at - marks_.begin());
}

std::optional<std::size_t> mark_set::previous_before(std::int64_t offset, std::int64_t file_size) const
{
    const std::int64_t limit = std::min(offset, file_size);
    const auto starts_before = [](const mark& m, std::int64_t o) { return m.offset < o; };
    // Past the last mark that starts before the cursor and inside the file. For marks (10,1),
    // (10,5), (20,1) and cursor 20, this is (20,1).
    const auto past = std::lower_bound(marks_.begin(), marks_.end(), limit, starts_before);
    if (past == marks_.begin())
        return std::nullopt;
    // The shortest of the marks at that offset: the first of them.
    const auto at = std::lower_bound(marks_.begin(), past, std::prev(past)->offset, starts_before);
    return static_cast<std::size_t>(at - marks_.begin());
}

std::size_t mark_set::first_past_end(std::int64_t file_size) const
{
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), file_size,
                                     [](const mark& m, std::int64_t size) { return m.offset < size; });
    return static_cast<std::size_t>(at - marks_.begin());
}

std::vector<std::size_t> mark_set::overlapping(const byte_range& range) const
{
    std::vector<std::size_t> found;
    if (range.empty() || marks_.empty())
        return found;
    const auto starts_before = [](const mark& m, std::int64_t o) { return m.offset < o; };
    // A mark that reaches the range starts at most longest_ - 1 bytes before it.
    const std::int64_t earliest = range.first - std::min(range.first, longest_ - 1);
    const auto from = std::lower_bound(marks_.begin(), marks_.end(), earliest, starts_before);
    // Marks from here on start at or past the range's end and cannot reach it.
    const auto to = std::lower_bound(from, marks_.end(), range.end(), starts_before);
    for (auto m = from; m != to; ++m) {
        if (m->offset + m->length > range.first)
            found.push_back(static_cast<std::size_t>(m - marks_.begin()));
    }
    return found;
}

mark parse_mark(std::string_view text)
{
    // The name starts after the first '='. Without one, substr gives the whole text as the place.
    const std::size_t equals = text.find('=');
    const std::string_view place = trim_blanks(text.substr(0, equals));
    // Looked for only before the '=', so a '+' in the name is not taken as a length.
    const std::size_t plus = place.find('+');
    const std::string_view offset = trim_blanks(place.substr(0, plus));
    if (offset.empty())
        throw input_error("No offset: a mark is written OFFSET[+LENGTH][=NAME], e.g. \"4096+16=header\"");
    mark m;
    m.offset = count_in(offset, false);
    if (plus != std::string_view::npos) {
        const std::string_view length = trim_blanks(place.substr(plus + 1));
        if (length.empty())
            throw input_error("No length after \"+\": " + quoted_input(place));
        m.length = count_in(length, true);
    }
    if (equals != std::string_view::npos)
        m.name = std::string(text.substr(equals + 1));
    // Catches a length of 0, an end past the largest offset, and a CR inside the name.
    check_mark(m);
    return m;
}

std::vector<mark> parse_marks(std::string_view text)
{
    std::vector<mark> marks;
    int number = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so "Line N" counts every line.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Drops the CR of a CR LF ending.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trim_blanks(line).empty())
            continue;
        try {
            marks.push_back(parse_mark(line));
        } catch (const input_error& e) {
            throw input_error("Line " + std::to_string(number) + ": " + e.what());
        }
    }
    return marks;
}

std::string mark_text(const mark& m)
{
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of a
    // literal put before a string.
    std::string text = std::to_string(m.offset);
    // A length of 1 is left out, and parse_mark reads it back as 1.
    if (m.length != 1) {
        text += '+';
        text += std::to_string(m.length);
    }
    if (!m.name.empty()) {
        text += '=';
        text += m.name;
    }
    return text;
}

std::string marks_text(std::span<const mark> marks)
{
    std::string text;
    for (const mark& m : marks) {
        // Every mark, the last included, ends in LF; parse_marks takes the text back since it
        // stops at the end of the text.
        text += mark_text(m);
        text += '\n';
    }
    return text;
}

}  // namespace vantrel
