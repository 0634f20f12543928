#pragma once
// Finds a byte_pattern in bytes held in memory, forward or backward: the inner
// loop of the byte search (byte_search.h), which feeds it one read at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

#include "core/byte_pattern.h"

namespace vantrel {

// A pattern prepared for scanning. A byte string of one byte is found with memchr
// and memrchr. Any other pattern is found by a filter on two of its places whose
// sets are the cheapest to test and, among those, let the fewest bytes through,
// as far apart as such places are (the first and the last byte of an exact
// pattern; the first and the last fixed byte of a hex mask, so that its fixed
// runs anchor it), and every start that passes is checked whole (a mask under its
// bits). A pattern whose every place allows more than two bytes that do not
// share all bits but some (a mask of "??" alone) is filtered on its first place,
// one start at a time.
class byte_matcher {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // `pattern` must outlive the matcher. The set-up takes time linear in the
    // pattern's bytes (its alternatives' bytes) and looks at `stop` as it goes: a
    // stop requested before it is done leaves a matcher that is stopped() and
    // finds nothing.
    explicit byte_matcher(const byte_pattern& pattern, std::stop_token stop = {});

    [[nodiscard]] std::size_t length() const { return length_; }

    // Whether the set-up ended early on a stop request; find_first and find_last
    // then give npos.
    [[nodiscard]] bool stopped() const { return stopped_; }

    // The first start i such that bytes[i, i + length()) is a match; npos if none.
    [[nodiscard]] std::size_t find_first(std::span<const std::uint8_t> bytes) const;
    // The last such start; npos if none.
    [[nodiscard]] std::size_t find_last(std::span<const std::uint8_t> bytes) const;

    // How a filter place's set is tested, cheapest first: one byte, the bytes that
    // agree on some bits (two that differ in one bit, a hex mask's "4?"), any two;
    // other sets have no vector test.
    enum class set_test {
        one_byte,
        masked,
        two_bytes,
        none
    };
    // The test the filter uses (for tests that cover each kind).
    [[nodiscard]] set_test filter() const { return filter_; }

private:
    [[nodiscard]] bool matches_at(const std::uint8_t* at) const;
    template <class Set>
    [[nodiscard]] bool candidate_at(const std::uint8_t* at, Set first_set, Set second_set) const;
    template <class Set>
    [[nodiscard]] std::size_t first_filtered(const std::uint8_t* data, std::size_t size, Set first_set,
                                             Set second_set) const;
    template <class Set>
    [[nodiscard]] std::size_t last_filtered(const std::uint8_t* data, std::size_t size, Set first_set,
                                            Set second_set) const;

    const byte_pattern& pattern_;
    std::size_t length_;
    // When every unit has one alternative: its bytes, and (unless it is exact) the
    // bits of each that count. Empty otherwise.
    std::vector<std::uint8_t> values_;
    std::vector<std::uint8_t> masks_;
    std::size_t first_place_ = 0;
    std::size_t second_place_ = 0;
    set_test filter_ = set_test::none;
    std::vector<std::uint8_t> first_set_;
    std::vector<std::uint8_t> second_set_;
    std::array<bool, 256> allowed_first_{};
    bool stopped_ = false;
};

}  // namespace vantrel
