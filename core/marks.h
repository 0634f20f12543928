#pragma once
// Marks ("Oznake"): places of the open file the user keeps to come back to, each
// a first byte, a length and an optional name. They last for the run: the window
// keeps them through a reload and drops them when another file opens, and since
// the program writes no file of its own they travel as text, one mark a line,
//
//   OFFSET[+LENGTH][=NAME]
//
// OFFSET and LENGTH in decimal or in hex after "0x" ("4096", "0x1000+16"), with
// spaces or tabs around them allowed; LENGTH 1 when left out. Everything after the
// first "=" is the name, as it stands: it may hold "=", "+", spaces and any other
// character but a line break. The list copies in this form, is pasted back in it,
// and the command line takes it (--mark).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_range.h"

namespace vantrel {

struct mark {
    // The first byte (0 or more) and the bytes marked (1 or more); the end,
    // offset + length, fits in 64 bits.
    std::int64_t offset = 0;
    std::int64_t length = 1;
    // UTF-8 without a line break (LF or CR); empty for a mark without a name.
    std::string name;

    [[nodiscard]] byte_range range() const { return {offset, length}; }
    friend bool operator==(const mark&, const mark&) = default;
};

// Throws input_error, saying why, when `m` breaks a rule of struct mark.
void check_mark(const mark& m);

// Where a mark lies against a file of some size: a file that shrank keeps its
// marks, and the window shows those past its end as such.
enum class mark_reach {
    inside,           // every byte in the file
    partly_past_end,  // its first byte in the file, its last past the end
    past_end          // its first byte at the end or past it
};
[[nodiscard]] mark_reach reach_of(const mark& m, std::int64_t file_size);

// The marks of a file, sorted by offset, then by length; at most one at each
// place (offset and length). An index names a mark until the set next changes.
// Queries by offset take a binary search (microseconds on 100,000 marks); a mark
// takes about 48 bytes and its name's beyond 15.
class mark_set {
public:
    // ---- commands

    // Puts `m` (checked by check_mark) in its place and returns its index. A mark
    // already at that place keeps its place and takes `m`'s name.
    std::size_t add(mark m);

    // Adds each of `marks` as add() does (a later one at the same place wins), in
    // one sort however many there are (a paste of 100,000). All are checked first:
    // a bad one throws its input_error and nothing is added.
    void add_all(std::vector<mark> marks);

    // Removes the mark at `index`; std::out_of_range when there is none.
    void remove(std::size_t index);

    void clear();

    // ---- queries

    [[nodiscard]] std::size_t size() const { return marks_.size(); }
    [[nodiscard]] bool empty() const { return marks_.empty(); }
    // The mark at `index`, which must be below size().
    [[nodiscard]] const mark& operator[](std::size_t index) const { return marks_[index]; }
    // All of them, in order.
    [[nodiscard]] std::span<const mark> all() const { return marks_; }

    // The index of the mark at exactly `offset` with `length`; nothing when none.
    [[nodiscard]] std::optional<std::size_t> find(std::int64_t offset, std::int64_t length) const;

    // "Next mark" and "previous mark" from the cursor's byte `offset` in a file of
    // `file_size` bytes: the first mark that starts after `offset`, and the last
    // that starts before it, counting only marks whose first byte is in the file.
    // Of marks at one offset, the shortest. Nothing when there is none that way.
    [[nodiscard]] std::optional<std::size_t> next_after(std::int64_t offset, std::int64_t file_size) const;
    [[nodiscard]] std::optional<std::size_t> previous_before(std::int64_t offset, std::int64_t file_size) const;

    // The index of the first mark that starts at `file_size` or past it: from
    // there to the end of the set every mark is past the end of such a file.
    [[nodiscard]] std::size_t first_past_end(std::int64_t file_size) const;

    // The indexes, ascending, of the marks holding at least one byte of `range`
    // (a page to frame them on): a binary search and the marks that start near
    // enough to reach into it, as far back as the longest mark.
    [[nodiscard]] std::vector<std::size_t> overlapping(const byte_range& range) const;

private:
    std::vector<mark> marks_;
    // The longest mark's length, or more (a removal leaves it): how far back a
    // mark that reaches a range can start.
    std::int64_t longest_ = 0;
};

// ---- text

// One mark in the text form above ("4096+16=header", a --mark of the command
// line). Throws input_error, whose English message quotes the bad part.
[[nodiscard]] mark parse_mark(std::string_view text);

// Marks one a line (a paste): lines end with LF or CR LF, and blank ones (spaces
// and tabs alone) are passed over. A bad line throws input_error for the whole
// text, its message starting "Line N: " (counting every line from 1).
[[nodiscard]] std::vector<mark> parse_marks(std::string_view text);

// The text of one mark, which parse_mark reads back as it was: the offset in
// decimal, "+LENGTH" when the length is not 1, "=NAME" when it has a name.
[[nodiscard]] std::string mark_text(const mark& m);

// The text of `marks`, each mark_text on a line of its own ending in LF.
[[nodiscard]] std::string marks_text(std::span<const mark> marks);

}  // namespace vantrel
