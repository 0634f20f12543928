/*
 * Builds and checks byte patterns: a run of units, each a set of equal-length alternative byte
 * strings, optionally under a per-byte mask. The constructor normalizes every unit (drops an
 * all-0xFF mask, clears masked-out bits in each alternative, removes duplicate alternatives), and
 * matches, bytes_at and matches_zeros rely on that form. The factories exact, masked and
 * ignoring_case each build one unit per input byte; ignoring_case pairs each byte with its case
 * partner from fold_partner.
 */
#include "core/byte_pattern.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vantrel {

namespace {

struct case_pair {
    std::uint8_t upper;
    std::uint8_t lower;
};

// The pairs each page has outside ASCII and outside its run of accented letters
// C0-DE / E0-FE (shared by both pages).
constexpr case_pair pairs_1250[] = {
    {0x8A, 0x9A},  // Š š
    {0x8C, 0x9C},  // Ś ś
    {0x8D, 0x9D},  // Ť ť
    {0x8E, 0x9E},  // Ž ž
    {0x8F, 0x9F},  // Ź ź
    {0xA3, 0xB3},  // Ł ł
    {0xA5, 0xB9},  // Ą ą
    {0xAA, 0xBA},  // Ş ş
    {0xAF, 0xBF},  // Ż ż
    {0xBC, 0xBE},  // Ľ ľ
};

constexpr case_pair pairs_1252[] = {
    {0x8A, 0x9A},  // Š š
    {0x8C, 0x9C},  // Œ œ
    {0x8E, 0x9E},  // Ž ž
    {0x9F, 0xFF},  // Ÿ ÿ
};

// Searches both sides of each pair; a byte found in no pair is its own partner, so it comes back
// unchanged.
template <std::size_t N>
std::uint8_t partner_in(const case_pair (&pairs)[N], std::uint8_t byte)
{
    for (const case_pair& p : pairs) {
        if (p.upper == byte)
            return p.lower;
        if (p.lower == byte)
            return p.upper;
    }
    return byte;
}

// Both pages put their accented capitals at C0-DE and the small letters 0x20
// above them; D7 and F7 are the signs × and ÷.
bool in_accented_run(std::uint8_t byte)
{
    // Covers C0-FE except D7, F7 and DF, so each byte here has a partner exactly 0x20 away inside
    // the run: C9 pairs with E9, FE with DE.
    return (byte >= 0xC0 && byte <= 0xFE) && byte != 0xD7 && byte != 0xF7 && byte != 0xDF;
}

std::vector<std::uint8_t> zeros(std::size_t length)
{
    return std::vector<std::uint8_t>(length, 0);
}

// Whether `bytes` is `alternative` in the bits `mask` keeps (every bit when it is
// empty); the alternative's other bits are clear.
bool same_under(std::span<const std::uint8_t> bytes, const std::vector<std::uint8_t>& alternative,
                const std::vector<std::uint8_t>& mask)
{
    // An empty mask means the unit is exact, since the constructor clears an all-0xFF mask, so a
    // plain comparison suffices.
    if (mask.empty())
        return std::ranges::equal(alternative, bytes);
    for (std::size_t k = 0; k < alternative.size(); ++k) {
        if ((bytes[k] & mask[k]) != alternative[k])
            return false;
    }
    return true;
}

}  // namespace

// ASCII letters and the accented run flip by 0x20 ('A' 41 and 'a' 61); any other byte goes to its
// page's pair table and comes back unchanged when absent there, as digits and punctuation do.
std::uint8_t fold_partner(code_page page, std::uint8_t byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<std::uint8_t>(byte + 0x20);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<std::uint8_t>(byte - 0x20);
    if (in_accented_run(byte))
        return static_cast<std::uint8_t>(byte < 0xE0 ? byte + 0x20 : byte - 0x20);
    return page == code_page::windows_1250 ? partner_in(pairs_1250, byte) : partner_in(pairs_1252, byte);
}

byte_pattern::byte_pattern(std::vector<pattern_unit> units) : units_(std::move(units))
{
    if (units_.empty())
        throw std::invalid_argument("byte_pattern: a pattern has at least one unit");
    for (pattern_unit& unit : units_) {
        auto& alternatives = unit.alternatives;
        if (alternatives.empty())
            throw std::invalid_argument("byte_pattern: a unit has at least one alternative");
        const std::size_t unit_length = alternatives.front().size();
        for (const auto& alternative : alternatives) {
            if (alternative.empty())
                throw std::invalid_argument("byte_pattern: an alternative has at least one byte");
            if (alternative.size() != unit_length)
                throw std::invalid_argument("byte_pattern: the alternatives of a unit have one length");
        }
        if (!unit.mask.empty() && unit.mask.size() != unit_length)
            throw std::invalid_argument("byte_pattern: a unit's mask has the unit's length");
        // Dropping an all-0xFF mask makes an empty mask the only form of an exact unit, which
        // is_exact and same_under test; on an empty mask all_of is true and clear does nothing.
        if (std::ranges::all_of(unit.mask, [](std::uint8_t bits) { return bits == 0xFF; }))
            unit.mask.clear();
        // Clearing the masked-out bits lets alternatives that differ only there collapse in the
        // dedup below, and lets matching compare bytes & mask with the alternative directly.
        for (auto& alternative : alternatives) {
            for (std::size_t k = 0; k < unit.mask.size(); ++k)
                alternative[k] &= unit.mask[k];
        }
        // Keeps the first copy of each alternative, in order; in ignoring_case a byte with no case
        // partner gives two equal alternatives, left here as one.
        std::vector<std::vector<std::uint8_t>> distinct;
        for (auto& alternative : alternatives) {
            if (std::find(distinct.begin(), distinct.end(), alternative) == distinct.end())
                distinct.push_back(std::move(alternative));
        }
        alternatives = std::move(distinct);
        length_ += unit_length;
        // Checked after each unit, so an overlong pattern throws as soon as its running length
        // passes the limit.
        if (length_ > max_pattern_length)
            throw std::invalid_argument("byte_pattern: the pattern is longer than max_pattern_length");
    }
}

byte_pattern byte_pattern::exact(std::span<const std::uint8_t> bytes)
{
    std::vector<pattern_unit> units;
    units.reserve(bytes.size());
    for (const std::uint8_t byte : bytes)
        units.push_back(pattern_unit{{{byte}}});
    return byte_pattern(std::move(units));
}

byte_pattern byte_pattern::masked(std::span<const std::uint8_t> values, std::span<const std::uint8_t> masks)
{
    if (values.size() != masks.size())
        throw std::invalid_argument("byte_pattern::masked: a mask for each byte");
    std::vector<pattern_unit> units;
    units.reserve(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        units.push_back(pattern_unit{{{values[k]}}, {masks[k]}});
    return byte_pattern(std::move(units));
}

byte_pattern byte_pattern::ignoring_case(std::span<const std::uint8_t> bytes, code_page page)
{
    std::vector<pattern_unit> units;
    units.reserve(bytes.size());
    for (const std::uint8_t byte : bytes)
        units.push_back(pattern_unit{{{byte}, {fold_partner(page, byte)}}});
    return byte_pattern(std::move(units));
}

bool byte_pattern::is_exact() const noexcept
{
    return std::all_of(units_.begin(), units_.end(),
                       [](const pattern_unit& unit) { return unit.alternatives.size() == 1 && unit.mask.empty(); });
}

bool byte_pattern::matches_zeros() const noexcept
{
    return std::all_of(units_.begin(), units_.end(), [](const pattern_unit& unit) {
        const auto& alternatives = unit.alternatives;
        // Alternatives are already cleared outside the mask, so a masked unit whose kept bits are
        // zero also counts: mask F0 with alternative 00 matches a zero byte.
        return std::find(alternatives.begin(), alternatives.end(), zeros(alternatives.front().size())) !=
               alternatives.end();
    });
}

bool byte_pattern::matches(std::span<const std::uint8_t> bytes) const
{
    if (bytes.size() != length_)
        return false;
    std::size_t at = 0;
    for (const pattern_unit& unit : units_) {
        const std::size_t unit_length = unit.alternatives.front().size();
        // at advances by each unit's length; the units' lengths sum to length_, checked above, so
        // every subspan stays inside bytes.
        const auto here = bytes.subspan(at, unit_length);
        const bool any = std::any_of(unit.alternatives.begin(), unit.alternatives.end(),
                                     [&](const auto& alternative) { return same_under(here, alternative, unit.mask); });
        if (!any)
            return false;
        at += unit_length;
    }
    return true;
}

std::vector<std::uint8_t> byte_pattern::bytes_at(std::size_t position) const
{
    if (position >= length_)
        throw std::out_of_range("byte_pattern::bytes_at: no such position");
    std::size_t unit_start = 0;
    for (const pattern_unit& unit : units_) {
        const std::size_t unit_length = unit.alternatives.front().size();
        if (position < unit_start + unit_length) {
            const std::size_t k = position - unit_start;
            std::vector<std::uint8_t> bytes;
            if (unit.mask.empty()) {
                for (const auto& alternative : unit.alternatives)
                    bytes.push_back(alternative[k]);
                // Sorted and deduplicated so the set comes back in ascending order with each byte
                // once.
                std::sort(bytes.begin(), bytes.end());
                bytes.erase(std::unique(bytes.begin(), bytes.end()), bytes.end());
                return bytes;
            }
            // A masked place allows every byte whose kept bits equal some alternative's: mask F0
            // with alternative 40 gives the sixteen bytes 40 to 4F, already ascending.
            for (unsigned x = 0; x < 256; ++x) {
                const auto byte = static_cast<std::uint8_t>(x);
                if (std::ranges::any_of(unit.alternatives, [&](const auto& alternative) {
                        return (byte & unit.mask[k]) == alternative[k];
                    }))
                    bytes.push_back(byte);
            }
            return bytes;
        }
        unit_start += unit_length;
    }
    return {};
}

}  // namespace vantrel
