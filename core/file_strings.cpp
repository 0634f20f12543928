#include "core/file_strings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <emmintrin.h>

#include "core/byte_formats.h"
#include "core/file_extents.h"
#include "core/range_walk.h"
#include "core/record_file.h"

namespace vantrel {

namespace {

// ---- What is printable ---------------------------------------------------------------

// Bytes from 0x80 that a page does not print: those it leaves undefined, and the
// soft hyphen.
constexpr std::array<std::uint8_t, 6> unprinted_1250 = {0x81, 0x83, 0x88, 0x90, 0x98, 0xAD};
constexpr std::array<std::uint8_t, 6> unprinted_1252 = {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xAD};

// The characters of code pages 1250 and 1252 outside the blocks printable_unit
// takes whole, daggers left out (see the header).
constexpr std::array<char16_t, 22> code_page_extras = {
    0x02C6, 0x02C7, 0x02D8, 0x02D9, 0x02DB, 0x02DC, 0x02DD, 0x2013, 0x2014, 0x2018, 0x2019,
    0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122,
};

constexpr bool printable_by_rule(char16_t unit)
{
    if (unit == '\t' || (unit >= 0x20 && unit <= 0x7E))
        return true;
    if (unit >= 0xA0 && unit <= 0x24F)
        return unit != 0xAD;
    if (unit >= 0x400 && unit <= 0x45F)
        return true;
    return std::find(code_page_extras.begin(), code_page_extras.end(), unit) != code_page_extras.end();
}

// The printable units as bits, 256 to each high byte that has any (0x00, 0x01,
// 0x02, 0x04, 0x20, 0x21): what printable_unit looks up.
struct unit_table {
    std::array<std::uint8_t, 256> page_of{};  // 0: a high byte without any
    std::array<std::array<std::uint64_t, 4>, 7> bits{};
};

constexpr unit_table make_unit_table()
{
    unit_table table;
    std::uint8_t pages = 0;
    for (const int high : {0x00, 0x01, 0x02, 0x04, 0x20, 0x21}) {
        table.page_of[high] = ++pages;
        for (int low = 0; low < 256; ++low) {
            if (printable_by_rule(static_cast<char16_t>(high << 8 | low)))
                table.bits[pages][low >> 6] |= std::uint64_t{1} << (low & 63);
        }
    }
    return table;
}

constexpr unit_table printable_units = make_unit_table();

constexpr bool in_page(const std::array<std::uint8_t, 6>& unprinted, std::uint8_t b)
{
    if (b == '\t')
        return true;
    if (b < 0x20 || b == 0x7F)
        return false;
    return std::find(unprinted.begin(), unprinted.end(), b) == unprinted.end();
}

using byte_table = std::array<bool, 256>;

template <string_kind Kind>
constexpr byte_table table_of()
{
    byte_table table{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if constexpr (Kind == string_kind::ascii)
            table[b] = byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
        else if constexpr (Kind == string_kind::windows_1250)
            table[b] = in_page(unprinted_1250, byte);
        else
            table[b] = in_page(unprinted_1252, byte);
    }
    return table;
}

constexpr byte_table ascii_table = table_of<string_kind::ascii>();
constexpr byte_table table_1250 = table_of<string_kind::windows_1250>();
constexpr byte_table table_1252 = table_of<string_kind::windows_1252>();

constexpr bool is_utf16(string_kind kind)
{
    return character_bytes(kind) == 2;
}

// ---- The printable characters of 64 at a time, as bits (SSE2, which every
// x86-64 processor has) ----------------------------------------------------------------

__m128i bytes_of(int value)
{
    return _mm_set1_epi8(static_cast<char>(value));
}

__m128i load(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

std::uint64_t bits_of(__m128i lanes, int shift)
{
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} << shift;
}

// Bit i: byte i of the 64 at `at` is printable in Kind, a single-byte kind.
template <string_kind Kind>
std::uint64_t byte_bits(const std::uint8_t* at)
{
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i v = load(at + 16 * part);
        // Signed comparisons of the bytes with their top bit flipped order them as unsigned.
        const __m128i flipped = _mm_xor_si128(v, bytes_of(0x80));
        __m128i printable = _mm_cmpgt_epi8(flipped, bytes_of(0x1F ^ 0x80));
        if constexpr (Kind == string_kind::ascii) {
            printable = _mm_and_si128(printable, _mm_cmplt_epi8(flipped, bytes_of(0x7F ^ 0x80)));
        } else {
            const auto& unprinted = Kind == string_kind::windows_1250 ? unprinted_1250 : unprinted_1252;
            __m128i out = _mm_cmpeq_epi8(v, bytes_of(0x7F));
            for (const std::uint8_t b : unprinted)
                out = _mm_or_si128(out, _mm_cmpeq_epi8(v, bytes_of(b)));
            printable = _mm_andnot_si128(out, printable);
        }
        printable = _mm_or_si128(printable, _mm_cmpeq_epi8(v, bytes_of('\t')));
        bits |= bits_of(printable, 16 * part);
    }
    return bits;
}

template <bool BigEndian>
char16_t unit_at(const std::uint8_t* at)
{
    return BigEndian ? static_cast<char16_t>(at[0] << 8 | at[1]) : static_cast<char16_t>(at[1] << 8 | at[0]);
}

// Bit j: the UTF-16 unit at bytes j and j + 1 of `at` is printable, for j from
// 0 to 63 (65 bytes read): the units at even bytes and those at odd bytes at
// once. Units whose high byte is 0x00, 0x01, 0x02 or 0x04 are printable by ranges
// of their low byte; the few others (spacing modifiers, punctuation, the euro
// sign) are looked up one by one among the units near them.
template <bool BigEndian>
std::uint64_t unit_bits(const std::uint8_t* at)
{
    std::uint64_t bits = 0;
    std::uint64_t near = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i here = load(at + 16 * part);
        const __m128i next = load(at + 16 * part + 1);
        const __m128i high = BigEndian ? here : next;
        const __m128i low = BigEndian ? next : here;
        // Signed comparisons of the bytes with their top bit flipped order them as unsigned.
        const __m128i flipped = _mm_xor_si128(low, bytes_of(0x80));
        const auto below = [&](int value) { return _mm_cmplt_epi8(flipped, bytes_of(value ^ 0x80)); };
        const auto above = [&](int value) { return _mm_cmpgt_epi8(flipped, bytes_of(value ^ 0x80)); };
        const __m128i ascii =
            _mm_or_si128(_mm_cmpeq_epi8(low, bytes_of('\t')), _mm_and_si128(above(0x1F), below(0x7F)));
        const __m128i latin1 = _mm_or_si128(ascii, _mm_andnot_si128(_mm_cmpeq_epi8(low, bytes_of(0xAD)), above(0x9F)));
        const __m128i page_2 = _mm_cmpeq_epi8(high, bytes_of(0x02));
        const __m128i printable =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(high, bytes_of(0x00)), latin1),
                                      _mm_cmpeq_epi8(high, bytes_of(0x01))),
                         _mm_or_si128(_mm_and_si128(page_2, below(0x50)),
                                      _mm_and_si128(_mm_cmpeq_epi8(high, bytes_of(0x04)), below(0x60))));
        // Looked up: the spacing modifiers' page 0x02C6 to 0x02DD, and the
        // punctuation of 0x2013 to 0x203A (not the daggers' 0x2020 and 0x2021, two
        // bytes that spaces make), 0x20AC and 0x2122.
        const __m128i punctuation =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(above(0x12), below(0x1F)), _mm_and_si128(above(0x21), below(0x3B))),
                         _mm_cmpeq_epi8(low, bytes_of(0xAC)));
        const __m128i looked_up = _mm_or_si128(
            _mm_and_si128(page_2, _mm_and_si128(above(0xC5), below(0xDE))),
            _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(high, bytes_of(0x20)), punctuation),
                         _mm_and_si128(_mm_cmpeq_epi8(high, bytes_of(0x21)), _mm_cmpeq_epi8(low, bytes_of(0x22)))));
        bits |= bits_of(printable, 16 * part);
        near |= bits_of(looked_up, 16 * part);
    }
    for (; near != 0; near &= near - 1) {
        const int j = std::countr_zero(near);
        if (printable_unit(unit_at<BigEndian>(at + j)))
            bits |= std::uint64_t{1} << j;
    }
    return bits;
}

template <string_kind Kind>
std::uint64_t bits_of_block(const std::uint8_t* at)
{
    if constexpr (Kind == string_kind::utf16_le)
        return unit_bits<false>(at);
    else if constexpr (Kind == string_kind::utf16_be)
        return unit_bits<true>(at);
    else
        return byte_bits<Kind>(at);
}

// The same for the first `count` characters' places (fewer than 64) at `at`, one
// by one.
std::uint64_t bits_one_by_one(string_kind kind, const std::uint8_t* at, int count)
{
    std::uint64_t bits = 0;
    for (int j = 0; j < count; ++j) {
        const bool printable = kind == string_kind::utf16_le   ? printable_unit(unit_at<false>(at + j))
                               : kind == string_kind::utf16_be ? printable_unit(unit_at<true>(at + j))
                                                               : printable_byte(kind, at[j]);
        if (printable)
            bits |= std::uint64_t{1} << j;
    }
    return bits;
}

// ---- Runs of printable characters --------------------------------------------------

// A block: the places of 64 bytes, each where a character may start.
constexpr int block_bytes = 64;

// Bit j of the result: the characters at places j, j - stride, ..., j - (width -
// 1) * stride of `bits` are all printable, the places before bit 0 taken from
// `before` (the block before). (width - 1) * stride < 64.
std::uint64_t windows_of(std::uint64_t bits, std::uint64_t before, int width, int stride)
{
    __extension__ typedef unsigned __int128 wide;
    wide all = (wide{bits} << 64) | before;
    int covered = 1;
    for (; covered * 2 <= width; covered *= 2)
        all &= all << (covered * stride);
    if (covered < width)
        all &= all << ((width - covered) * stride);
    return static_cast<std::uint64_t>(all >> 64);
}

// The strings of one kind, from a stream of bytes handed over in pieces of any
// length, 64 places at a time: the bits of which characters are printable, at
// every byte (a UTF-16 unit starts at either parity, and the strings at even and
// at odd places are followed side by side, each place's string by its own
// neighbours two bytes away). A run of at least `width` printable characters
// (the fewest, or as many as a block's history holds) shows as a run of windows
// (windows_of), so that only the long runs cost time one by one. The bytes of a
// block not yet whole are kept until the next piece.
class scanner {
public:
    scanner(string_kind kind, int least_characters, std::vector<found_string>& found)
        : kind_(kind),
          stride_(character_bytes(kind)),
          least_bytes_(std::int64_t{least_characters} * stride_),
          width_(std::min(least_characters, (block_bytes - 1) / stride_ + 1)),
          found_(found)
    {}

    // Starts the stream at `offset`: the bytes handed over next are there.
    void restart(std::int64_t offset)
    {
        held_ = 0;
        block_at_ = offset;
        before_ = 0;
        last_windows_ = 0;
        open_ = {-1, -1};
    }

    void feed(const std::uint8_t* bytes, std::size_t count)
    {
        switch (kind_) {
        case string_kind::ascii: feed_as<string_kind::ascii>(bytes, count); break;
        case string_kind::windows_1250: feed_as<string_kind::windows_1250>(bytes, count); break;
        case string_kind::windows_1252: feed_as<string_kind::windows_1252>(bytes, count); break;
        case string_kind::utf16_le: feed_as<string_kind::utf16_le>(bytes, count); break;
        case string_kind::utf16_be: feed_as<string_kind::utf16_be>(bytes, count); break;
        }
    }

    // The stream ends after the bytes handed over: the strings in hand end there.
    void finish()
    {
        const int whole = std::max(0, static_cast<int>(held_) - (stride_ - 1));
        const std::int64_t end = block_at_ + static_cast<std::int64_t>(held_);
        // Fewer than 64 places: those past them are not printable, which ends the
        // strings, also the one at the other parity that a block of none ends.
        add_block(bits_one_by_one(kind_, held_bytes_.data(), whole));
        add_block(0);
        restart(end);
    }

    // Every string this scanner finds from now on starts at this offset or after.
    [[nodiscard]] std::int64_t frontier() const
    {
        std::int64_t frontier = block_at_;
        for (int parity = 0; parity < stride_; ++parity) {
            if (open_[parity] >= 0) {
                frontier = std::min(frontier, open_[parity]);
                continue;
            }
            // A run shorter than width_ at the end of the last block may grow into a string.
            int place = block_bytes - stride_ + parity;
            while (place >= 0 && (before_ >> place & 1) != 0)
                place -= stride_;
            frontier = std::min<std::int64_t>(frontier, block_at_ - block_bytes + place + stride_);
        }
        return frontier;
    }

private:
    template <string_kind Kind>
    void feed_as(const std::uint8_t* bytes, std::size_t count)
    {
        // A UTF-16 unit at a block's last place takes the next block's first byte.
        constexpr std::size_t lookahead = character_bytes(Kind) - 1;
        constexpr std::size_t needed = block_bytes + lookahead;
        if (held_ > 0) {
            const std::size_t taken = std::min(count, needed - held_);
            std::memcpy(held_bytes_.data() + held_, bytes, taken);
            held_ += taken;
            bytes += taken;
            count -= taken;
            if (held_ < needed)
                return;
            add_block(bits_of_block<Kind>(held_bytes_.data()));
            held_ = 0;
            // The byte looked ahead at begins the next block: this piece holds it.
            bytes -= lookahead;
            count += lookahead;
        }
        for (; count >= needed; bytes += block_bytes, count -= block_bytes)
            add_block(bits_of_block<Kind>(bytes));
        std::memcpy(held_bytes_.data(), bytes, count);
        held_ = count;
    }

    void add_block(std::uint64_t bits)
    {
        const std::uint64_t windows = windows_of(bits, before_, width_, stride_);
        const std::uint64_t shifted = windows << stride_ | last_windows_ >> (block_bytes - stride_);
        const std::uint64_t starts = windows & ~shifted;
        const std::uint64_t ends = ~windows & shifted;
        for (std::uint64_t edges = starts | ends; edges != 0; edges &= edges - 1) {
            const int j = std::countr_zero(edges);
            std::int64_t& open = open_[j & (stride_ - 1)];
            if ((starts >> j & 1) != 0) {
                open = block_at_ + j - std::int64_t{width_ - 1} * stride_;
            } else {
                const std::int64_t end = block_at_ + j;
                if (end - open >= least_bytes_)
                    found_.push_back({open, end - open, kind_});
                open = -1;
            }
        }
        before_ = bits;
        last_windows_ = windows;
        block_at_ += block_bytes;
    }

    string_kind kind_;
    int stride_;  // the bytes of a character
    std::int64_t least_bytes_;
    int width_;
    std::vector<found_string>& found_;
    // The bytes of a block not yet whole, and how many there are.
    std::array<std::uint8_t, block_bytes + 1> held_bytes_{};
    std::size_t held_ = 0;
    // The offset of the next block (held_ of its bytes are held).
    std::int64_t block_at_ = 0;
    // The last block's bits and windows.
    std::uint64_t before_ = 0;
    std::uint64_t last_windows_ = 0;
    // The first byte of the string in hand at each parity; -1 when none.
    std::array<std::int64_t, 2> open_{-1, -1};
};

// The order of the final list.
bool listed_before(const found_string& a, const found_string& b)
{
    if (a.offset != b.offset)
        return a.offset < b.offset;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return a.length < b.length;
}

// A read is handed to the scanners in pieces this long, and the strings they
// found are listed after each: few enough to stay in the processor's cache.
constexpr std::size_t listing_piece = 64 << 10;

void check(const strings_request& request)
{
    const auto refuse = [](const char* what) { throw std::invalid_argument(std::string("find_strings: ") + what); };
    if (request.range.first < 0 || request.range.length < 0)
        refuse("a negative offset or length");
    if (request.kinds.empty())
        refuse("no kind of string to look for");
    for (auto k = request.kinds.begin(); k != request.kinds.end(); ++k) {
        if (std::find(k + 1, request.kinds.end(), *k) != request.kinds.end())
            refuse("a kind asked for twice");
    }
    if (request.least_characters < 1)
        refuse("strings of fewer than 1 character");
    if (request.most_strings < 1 || request.most_strings > largest_most_strings)
        refuse("most_strings out of bounds");
}

// One job: the scanners of every kind, the strings they found and not
// yet listed, and the list.
class strings_job {
public:
    strings_job(const strings_request& request, std::size_t piece_size, const strings_batch& batch)
        : request_(request), piece_size_(piece_size), batch_(batch)
    {
        for (const string_kind kind : request.kinds)
            scanners_.emplace_back(kind, request.least_characters, found_);
        // A scanner of one byte a character finds its strings in order; of
        // UTF-16, as they end at either parity.
        sorted_as_found_ = scanners_.size() == 1 && !is_utf16(request.kinds.front());
        for (scanner& s : scanners_)
            s.restart(request.range.first);
        if (request.keep)
            result_.strings.reserve(request.most_strings);
        result_.listed_to = request.range.first;
    }

    strings_result run(const std::stop_token& stop, const job_progress& progress)
    {
        file_reader reader(request_.fd);
        extent_map extents(request_.fd, request_.range.end(), reader);
        const read_advice advice(request_.fd, true);
        // Stopped by the caller, or by the job itself once the list is full.
        std::stop_source stopping;
        const std::stop_callback forward(stop, [&stopping] { stopping.request_stop(); });
        std::unique_ptr<std::uint8_t[]> buffer;
        const bool done = walk_range(
            extents, request_.range, std::numeric_limits<std::int64_t>::max(), stopping.get_token(), progress,
            [&](std::int64_t offset, std::int64_t length) {
                if (!buffer)
                    buffer = std::make_unique_for_overwrite<std::uint8_t[]>(job_read_size);
                reader.read_exactly(buffer.get(), static_cast<std::size_t>(length), offset);
                scan(buffer.get(), static_cast<std::size_t>(length));
                tell_batch();
                if (result_.limit_reached)
                    stopping.request_stop();
            },
            [&](std::int64_t offset, std::int64_t length) {
                skip_hole(offset, length);
                tell_batch();
            });
        if (done) {
            for (scanner& s : scanners_)
                s.finish();
            list(std::numeric_limits<std::int64_t>::max());
            if (!result_.limit_reached)
                result_.listed_to = request_.range.end();
            tell_batch();
        }
        result_.cancelled = !done && !result_.limit_reached;
        result_.bytes_read = reader.bytes_read();
        return std::move(result_);
    }

private:
    void scan(const std::uint8_t* bytes, std::size_t count)
    {
        for (std::size_t at = 0; at < count && !result_.limit_reached; at += piece_size_) {
            const std::size_t piece = std::min(piece_size_, count - at);
            for (scanner& s : scanners_)
                s.feed(bytes + at, piece);
            list_found();
        }
    }

    // A hole is zeros, which no kind prints: its first byte ends every string (a
    // UTF-16 one may end with it), and its last may begin one (0x00 0x41 is "A" in
    // UTF-16 big endian). Those two are handed over; what lies between, skipped.
    void skip_hole(std::int64_t offset, std::int64_t length)
    {
        static constexpr std::uint8_t zero = 0;
        for (scanner& s : scanners_) {
            s.feed(&zero, 1);
            if (length > 1) {
                s.finish();
                s.restart(offset + length - 1);
                s.feed(&zero, 1);
            }
        }
        list_found();
    }

    void list_found()
    {
        std::int64_t frontier = std::numeric_limits<std::int64_t>::max();
        for (const scanner& s : scanners_)
            frontier = std::min(frontier, s.frontier());
        list(frontier);
    }

    // Lists the strings found that start before `frontier`, in order, up to the
    // most the list takes.
    void list(std::int64_t frontier)
    {
        if (result_.limit_reached)
            return;
        auto listed_end = found_.end();
        if (!sorted_as_found_) {
            std::sort(found_.begin(), found_.end(), listed_before);
            listed_end = std::partition_point(found_.begin(), found_.end(),
                                              [frontier](const found_string& s) { return s.offset < frontier; });
        }
        const std::size_t room = request_.most_strings - result_.count;
        const auto count = static_cast<std::size_t>(listed_end - found_.begin());
        if (count > room) {
            result_.limit_reached = true;
            result_.listed_to = found_[room].offset;
        } else if (frontier != std::numeric_limits<std::int64_t>::max()) {
            result_.listed_to = frontier;
        }
        std::vector<found_string>& listing = request_.keep ? result_.strings : unkept_;
        const std::size_t listed = std::min(count, room);
        listing.insert(listing.end(), found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(listed));
        result_.count += listed;
        found_.erase(found_.begin(), listed_end);
    }

    void tell_batch()
    {
        if (!request_.keep) {
            if (batch_ && !unkept_.empty())
                batch_(unkept_);
            unkept_.clear();
            return;
        }
        const std::size_t count = result_.strings.size();
        if (batch_ && count > told_)
            batch_(std::span<const found_string>(result_.strings).subspan(told_));
        told_ = count;
    }

    const strings_request& request_;
    std::size_t piece_size_;
    const strings_batch& batch_;
    std::vector<found_string> found_;
    std::vector<scanner> scanners_;
    bool sorted_as_found_ = false;
    strings_result result_;
    // Listed and not yet told: the strings not kept; of those kept, how many were told.
    std::vector<found_string> unkept_;
    std::size_t told_ = 0;
};

}  // namespace

bool printable_byte(string_kind kind, std::uint8_t byte)
{
    switch (kind) {
    case string_kind::ascii: return ascii_table[byte];
    case string_kind::windows_1250: return table_1250[byte];
    case string_kind::windows_1252: return table_1252[byte];
    case string_kind::utf16_le:
    case string_kind::utf16_be: return false;
    }
    return false;
}

bool printable_unit(char16_t unit)
{
    const std::uint8_t page = printable_units.page_of[unit >> 8];
    const unsigned low = unit & 0xFF;
    return page != 0 && (printable_units.bits[page][low >> 6] >> (low & 63) & 1) != 0;
}

strings_result find_strings(const strings_request& request, std::stop_token stop, const job_progress& progress,
                            const strings_batch& batch)
{
    return detail::find_strings_in_pieces(request, listing_piece, stop, progress, batch);
}

std::string decode_string(std::span<const std::uint8_t> bytes, string_kind kind, const code_page_tables& pages)
{
    constexpr char32_t replacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    if (is_utf16(kind)) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t unit =
                kind == string_kind::utf16_le ? unit_at<false>(bytes.data() + i) : unit_at<true>(bytes.data() + i);
            append_utf8(text, printable_unit(unit) ? unit : replacement);
        }
        return text;
    }
    for (const std::uint8_t b : bytes) {
        if (!printable_byte(kind, b))
            append_utf8(text, replacement);
        else if (kind == string_kind::windows_1250)
            append_utf8(text, pages.windows_1250[b]);
        else if (kind == string_kind::windows_1252)
            append_utf8(text, pages.windows_1252[b]);
        else
            text += static_cast<char>(b);
    }
    return text;
}

string_text read_string_text(int fd, const found_string& found, const code_page_tables& pages,
                             std::int64_t most_characters)
{
    if (most_characters < 1)
        throw std::invalid_argument("read_string_text: fewer than 1 character");
    const int character = character_bytes(found.kind);
    const bool cut = most_characters < found.length / character;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(cut ? most_characters * character : found.length));
    read_exactly_at(fd, bytes, found.offset);
    return {decode_string(bytes, found.kind, pages), cut};
}

namespace detail {

strings_result find_strings_in_pieces(const strings_request& request, std::size_t piece_size, std::stop_token stop,
                                      const job_progress& progress, const strings_batch& batch)
{
    check(request);
    if (piece_size == 0)
        throw std::invalid_argument("find_strings: pieces of 0 bytes");
    strings_job job(request, piece_size, batch);
    return job.run(stop, progress);
}

}  // namespace detail

}  // namespace vantrel
