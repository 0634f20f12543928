#include "core/byte_matcher.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <optional>
#include <tuple>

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

// The test for the set of bytes `allowed` (at least one): the masked test takes
// every set of the bytes that agree on some bits (two that differ in one bit,
// the sixteen of a hex mask's "4?").
set_test test_for(const std::bitset<256>& allowed)
{
    std::size_t first = 0;
    while (!allowed[first])
        ++first;
    unsigned free_bits = 0;
    for (std::size_t x = first; x < 256; ++x) {
        if (allowed[x])
            free_bits |= static_cast<unsigned>(x ^ first);
    }
    if (allowed.all())
        return set_test::none;
    if (allowed.count() == std::size_t{1} << std::popcount(free_bits))
        return free_bits == 0 ? set_test::one_byte : set_test::masked;
    return allowed.count() == 2 ? set_test::two_bytes : set_test::none;
}

// What the filter weighs at each place: whether it has a vector test, how many
// bytes pass it, the fewer the better, and then how cheap the test is.
struct place_cost {
    unsigned bytes;
    set_test test;
};

bool operator<(const place_cost& a, const place_cost& b)
{
    const auto key = [](const place_cost& c) { return std::tuple(c.test == set_test::none, c.bytes, c.test); };
    return key(a) < key(b);
}

// Whether one test holds the sets of both places: the dearer of their tests, but
// the two-byte test holds no set of more than two bytes.
bool combinable(const place_cost& a, const place_cost& b)
{
    return std::max(a.test, b.test) != set_test::two_bytes || (a.bytes <= 2 && b.bytes <= 2);
}

// The cost of place `j` of a unit whose bytes there are under a mask.
place_cost masked_place_cost(const pattern_unit& unit, std::size_t j)
{
    const std::uint8_t mask = unit.mask[j];
    if (unit.alternatives.size() == 1) {
        const unsigned bytes = 1U << (8 - std::popcount(mask));
        return {bytes, mask == 0 ? set_test::none : mask == 0xFF ? set_test::one_byte : set_test::masked};
    }
    std::bitset<256> allowed;
    for (unsigned x = 0; x < 256; ++x) {
        for (const auto& alternative : unit.alternatives)
            allowed[x] = allowed[x] || (x & mask) == alternative[j];
    }
    return {static_cast<unsigned>(allowed.count()), test_for(allowed)};
}

// The cost of each place of `pattern`, in one walk over its units (each place
// looked at in each alternative of its unit once); nothing when `stop` is
// requested before the walk ends.
std::optional<std::vector<place_cost>> place_costs(const byte_pattern& pattern, const std::stop_token& stop)
{
    std::vector<place_cost> costs;
    costs.reserve(pattern.length());
    for (const pattern_unit& unit : pattern.units()) {
        const auto& alternatives = unit.alternatives;
        const std::size_t unit_length = alternatives.front().size();
        for (std::size_t j = 0; j < unit_length; ++j) {
            if (stop.stop_requested())
                return std::nullopt;
            if (!unit.mask.empty()) {
                costs.push_back(masked_place_cost(unit, j));
                continue;
            }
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
            costs.push_back(more ? place_cost{3, set_test::none} : place_cost{a == b ? 1U : 2U, test_for(a, b)});
        }
    }
    return costs;
}

// Where the filter looks, and the test it makes at both places.
struct filter_choice {
    std::size_t first_place = 0;
    std::size_t second_place = 0;
    set_test test = set_test::none;
};

// The first of the places that let the fewest bytes through at the least cost,
// and the last of those best among the rest whose set one test holds with the
// first's; the filter tests both as the dearer of the two needs.
filter_choice choose_filter(const std::vector<place_cost>& costs)
{
    filter_choice choice;
    std::size_t& first = choice.first_place;
    std::size_t& second = choice.second_place;
    for (std::size_t p = 0; p < costs.size(); ++p) {
        if (costs[p] < costs[first])
            first = p;
    }
    second = first;
    for (std::size_t p = costs.size(); p-- > 0;) {
        if (p != first && costs[p].test != set_test::none && combinable(costs[first], costs[p]) &&
            (second == first || costs[p] < costs[second]))
            second = p;
    }
    choice.test = std::max(costs[first].test, costs[second].test);
    return choice;
}

std::size_t found_at(const void* hit, const std::uint8_t* data)
{
    return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
}

}  // namespace

byte_matcher::byte_matcher(const byte_pattern& pattern, std::stop_token stop)
    : pattern_(pattern), length_(pattern.length())
{
    const std::optional<std::vector<place_cost>> costs = place_costs(pattern, stop);
    if (!costs) {
        stopped_ = true;
        return;
    }
    const auto& units = pattern.units();
    if (std::ranges::all_of(units, [](const pattern_unit& unit) { return unit.alternatives.size() == 1; })) {
        values_.reserve(length_);
        for (const pattern_unit& unit : units)
            values_.insert(values_.end(), unit.alternatives.front().begin(), unit.alternatives.front().end());
        if (!pattern.is_exact()) {
            masks_.reserve(length_);
            for (const pattern_unit& unit : units) {
                const std::size_t unit_length = unit.alternatives.front().size();
                if (unit.mask.empty())
                    masks_.insert(masks_.end(), unit_length, 0xFF);
                else
                    masks_.insert(masks_.end(), unit.mask.begin(), unit.mask.end());
            }
        }
    }
    const filter_choice choice = choose_filter(*costs);
    first_place_ = choice.first_place;
    second_place_ = choice.second_place;
    filter_ = choice.test;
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
    if (values_.size() == 1 && masks_.empty())
        return found_at(std::memchr(data, values_.front(), size), data);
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
    if (values_.size() == 1 && masks_.empty())
        return found_at(::memrchr(data, values_.front(), size), data);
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

bool byte_matcher::matches_at(const std::uint8_t* at) const
{
    if (values_.empty())
        return pattern_.matches(std::span<const std::uint8_t>(at, length_));
    if (masks_.empty())
        return std::memcmp(at, values_.data(), length_) == 0;
    for (std::size_t k = 0; k < length_; ++k) {
        if ((at[k] & masks_[k]) != values_[k])
            return false;
    }
    return true;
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
