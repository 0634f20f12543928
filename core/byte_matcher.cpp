#include "core/byte_matcher.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vantrel {

namespace {

constexpr std::size_t npos = byte_matcher::npos;
using set_test = byte_matcher::set_test;

// Starts looked at together before the first one is looked at alone. The loop over
// one block has no branch, so the compiler turns it into vector instructions; a
// block with a candidate in it is looked at again start by start.
constexpr std::size_t block = 256;

// The sets of bytes a filter place may allow, each tested so that such a loop
// vectorizes: distance() is 0 exactly where the byte is in the set.

// One byte.
struct one_byte {
    std::uint8_t a;
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const { return x ^ a; }
};

// Two bytes that differ in one bit, as most case pairs do ("A" 41, "a" 61).
struct masked_byte {
    std::uint8_t mask;   // the bit they differ in
    std::uint8_t value;  // either of them with that bit set
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const { return (x | mask) ^ value; }
};

// Any two bytes.
struct two_bytes {
    std::uint8_t a;
    std::uint8_t b;
    [[nodiscard]] std::uint8_t distance(std::uint8_t x) const
    {
        return std::min(static_cast<std::uint8_t>(x ^ a), static_cast<std::uint8_t>(x ^ b));
    }
};

one_byte one_set(const std::vector<std::uint8_t>& set)
{
    return one_byte{set.front()};
}

masked_byte masked_set(const std::vector<std::uint8_t>& set)
{
    const auto mask = static_cast<std::uint8_t>(set.front() ^ set.back());
    return masked_byte{mask, static_cast<std::uint8_t>(set.front() | mask)};
}

two_bytes pair_set(const std::vector<std::uint8_t>& set)
{
    return two_bytes{set.front(), set.back()};
}

// Whether one of the `block` starts from `first` (the bytes at the first filter
// place) and `second` (those at the second) has both its bytes in the sets.
template <class Set>
bool block_has_candidate(const std::uint8_t* first, const std::uint8_t* second, Set first_set, Set second_set)
{
    std::uint8_t least = 0xFF;
    for (std::size_t k = 0; k < block; ++k)
        least =
            std::min(least, static_cast<std::uint8_t>(first_set.distance(first[k]) | second_set.distance(second[k])));
    return least == 0;
}

// The first of `blocks` blocks of starts from `first` and `second` that holds a
// candidate, or `blocks` when none does. A loop of its own, so that it keeps its
// values in registers.
template <class Set>
std::size_t first_candidate_block(const std::uint8_t* first, const std::uint8_t* second, std::size_t blocks,
                                  Set first_set, Set second_set)
{
    for (std::size_t b = 0; b < blocks; ++b) {
        if (block_has_candidate(first + b * block, second + b * block, first_set, second_set))
            return b;
    }
    return blocks;
}

// The last of `blocks` blocks of starts from `first` and `second` that holds a
// candidate, or `blocks` when none does.
template <class Set>
std::size_t last_candidate_block(const std::uint8_t* first, const std::uint8_t* second, std::size_t blocks,
                                 Set first_set, Set second_set)
{
    for (std::size_t b = blocks; b-- > 0;) {
        if (block_has_candidate(first + b * block, second + b * block, first_set, second_set))
            return b;
    }
    return blocks;
}

// The test for a place whose set is {a, b} ({a} when they are equal).
set_test test_for(std::uint8_t a, std::uint8_t b)
{
    if (a == b)
        return set_test::one_byte;
    const unsigned differ = a ^ b;
    return (differ & (differ - 1)) == 0 ? set_test::masked : set_test::two_bytes;
}

// The test for each place of `pattern`, in one walk over its units (each place
// looked at in each alternative of its unit once); nothing when `stop` is
// requested before the walk ends.
std::optional<std::vector<set_test>> place_tests(const byte_pattern& pattern, const std::stop_token& stop)
{
    std::vector<set_test> tests;
    tests.reserve(pattern.length());
    for (const pattern_unit& unit : pattern.units()) {
        const auto& alternatives = unit.alternatives;
        const std::size_t unit_length = alternatives.front().size();
        for (std::size_t j = 0; j < unit_length; ++j) {
            if (stop.stop_requested())
                return std::nullopt;
            // The first two distinct bytes at this place; a third means no test.
            const std::uint8_t a = alternatives.front()[j];
            std::uint8_t b = a;
            bool more = false;
            for (const auto& alternative : alternatives) {
                const std::uint8_t x = alternative[j];
                if (x == a || x == b)
                    continue;
                if (a != b) {
                    more = true;
                    break;
                }
                b = x;
            }
            tests.push_back(more ? set_test::none : test_for(a, b));
        }
    }
    return tests;
}

std::size_t found_at(const void* hit, const std::uint8_t* data)
{
    return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
}

}  // namespace

byte_matcher::byte_matcher(const byte_pattern& pattern, std::stop_token stop)
    : pattern_(pattern), length_(pattern.length())
{
    const std::optional<std::vector<set_test>> tests = place_tests(pattern, stop);
    if (!tests) {
        stopped_ = true;
        return;
    }
    if (pattern.is_exact()) {
        exact_.reserve(length_);
        for (const pattern_unit& unit : pattern.units())
            exact_.insert(exact_.end(), unit.alternatives.front().begin(), unit.alternatives.front().end());
    }
    choose_filter(*tests);
    first_set_ = pattern.bytes_at(first_place_);
    second_set_ = pattern.bytes_at(second_place_);
    for (const std::uint8_t byte : first_set_)
        allowed_first_[byte] = true;
}

std::size_t byte_matcher::find_first(std::span<const std::uint8_t> bytes) const
{
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < length_ || stopped_)
        return npos;
    if (exact_.size() == 1)
        return found_at(std::memchr(data, exact_.front(), size), data);
    switch (filter_) {
    case set_test::one_byte: return first_filtered(data, size, one_set(first_set_), one_set(second_set_));
    case set_test::masked: return first_filtered(data, size, masked_set(first_set_), masked_set(second_set_));
    case set_test::two_bytes: return first_filtered(data, size, pair_set(first_set_), pair_set(second_set_));
    case set_test::none: break;
    }
    for (std::size_t i = 0; i + length_ <= size; ++i) {
        if (allowed_first_[data[i + first_place_]] && matches_at(data + i))
            return i;
    }
    return npos;
}

std::size_t byte_matcher::find_last(std::span<const std::uint8_t> bytes) const
{
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < length_ || stopped_)
        return npos;
    if (exact_.size() == 1)
        return found_at(::memrchr(data, exact_.front(), size), data);
    switch (filter_) {
    case set_test::one_byte: return last_filtered(data, size, one_set(first_set_), one_set(second_set_));
    case set_test::masked: return last_filtered(data, size, masked_set(first_set_), masked_set(second_set_));
    case set_test::two_bytes: return last_filtered(data, size, pair_set(first_set_), pair_set(second_set_));
    case set_test::none: break;
    }
    for (std::size_t i = size - length_ + 1; i-- > 0;) {
        if (allowed_first_[data[i + first_place_]] && matches_at(data + i))
            return i;
    }
    return npos;
}

// The first of the places cheapest to test, and the last of those cheapest among
// the rest; the filter tests both as the dearer of the two needs.
void byte_matcher::choose_filter(const std::vector<set_test>& tests)
{
    for (std::size_t p = 0; p < tests.size(); ++p) {
        if (tests[p] < tests[first_place_])
            first_place_ = p;
    }
    second_place_ = first_place_;
    for (std::size_t p = tests.size(); p-- > 0;) {
        if (p != first_place_ && tests[p] != set_test::none &&
            (second_place_ == first_place_ || tests[p] < tests[second_place_]))
            second_place_ = p;
    }
    filter_ = std::max(tests[first_place_], tests[second_place_]);
}

bool byte_matcher::matches_at(const std::uint8_t* at) const
{
    if (!exact_.empty())
        return std::memcmp(at, exact_.data(), length_) == 0;
    return pattern_.matches(std::span<const std::uint8_t>(at, length_));
}

template <class Set>
bool byte_matcher::candidate_at(const std::uint8_t* at, Set first_set, Set second_set) const
{
    return first_set.distance(at[first_place_]) == 0 && second_set.distance(at[second_place_]) == 0 && matches_at(at);
}

template <class Set>
std::size_t byte_matcher::first_filtered(const std::uint8_t* data, std::size_t size, Set first_set,
                                         Set second_set) const
{
    const std::size_t starts = size - length_ + 1;
    const std::size_t blocks = starts / block;
    for (std::size_t b = 0; b < blocks; ++b) {
        b += first_candidate_block(data + b * block + first_place_, data + b * block + second_place_, blocks - b,
                                   first_set, second_set);
        if (b == blocks)
            break;
        for (std::size_t k = b * block; k < (b + 1) * block; ++k) {
            if (candidate_at(data + k, first_set, second_set))
                return k;
        }
    }
    for (std::size_t k = blocks * block; k < starts; ++k) {
        if (candidate_at(data + k, first_set, second_set))
            return k;
    }
    return npos;
}

template <class Set>
std::size_t byte_matcher::last_filtered(const std::uint8_t* data, std::size_t size, Set first_set, Set second_set) const
{
    // Whole blocks end at the last start; the starts before them are left over.
    const std::size_t starts = size - length_ + 1;
    const std::size_t left_over = starts % block;
    const std::uint8_t* first = data + left_over + first_place_;
    const std::uint8_t* second = data + left_over + second_place_;
    for (std::size_t blocks = starts / block; blocks > 0;) {
        const std::size_t b = last_candidate_block(first, second, blocks, first_set, second_set);
        if (b == blocks)
            break;
        for (std::size_t k = left_over + (b + 1) * block; k-- > left_over + b * block;) {
            if (candidate_at(data + k, first_set, second_set))
                return k;
        }
        blocks = b;
    }
    for (std::size_t k = left_over; k-- > 0;) {
        if (candidate_at(data + k, first_set, second_set))
            return k;
    }
    return npos;
}

}  // namespace vantrel
