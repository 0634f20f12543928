/*
 * Tests round_even and checked_divide. round_even rounds an extended value to the nearest int64,
 * with halves going to the even neighbour. Both functions throw fp_error with a fixed text instead
 * of returning a value on a division by zero, on 0/0, and on a value round_even cannot fit into an
 * int64, such as NaN, infinity or 2^63.
 */
#include "core/round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/errors.h"

namespace vantrel {
namespace {

struct round_row {
    const char* name;
    extended value;
    std::int64_t expected;
};

// Printed by its name: GoogleTest would print the row's bytes, its padding among them,
// which memcheck reports as read before written.
void PrintTo(const round_row& row, std::ostream* os)
{
    *os << row.name;
}

class RoundEven : public testing::TestWithParam<round_row> {};

TEST_P(RoundEven, GoesToNearestWithHalvesToEven)
{
    EXPECT_EQ(round_even(GetParam().value), GetParam().expected);
}

// Halves split by parity: 0.5 and 2.5 go down, 1.5 and 3.5 go up, and negative values mirror this.
// -2^63 sits at the very edge of int64 and still fits exactly.
const std::vector<round_row> round_rows = {
    {"r25_6", 25.6L, 26},
    {"r0_25", 0.25L, 0},
    {"r0_9765625", 0.9765625L, 1},
    {"r102_4", 102.4L, 102},
    {"r0_5", 0.5L, 0},
    {"r1_5", 1.5L, 2},
    {"r2_5", 2.5L, 2},
    {"r3_5", 3.5L, 4},
    {"minus0_5", -0.5L, 0},
    {"minus1_5", -1.5L, -2},
    {"minus2_5", -2.5L, -2},
    {"smallest_int64", -9223372036854775808.0L, -9223372036854775807LL - 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, RoundEven, testing::ValuesIn(round_rows),
                         [](const testing::TestParamInfo<round_row>& info) { return std::string(info.param.name); });

// In double precision both values miss the half (57.49999... and 10.500000...2) and
// would round the other way; extended precision lands on the half exactly.
TEST(RoundEven, SliderPositionOfPage23In10240Bytes)
{
    // 23/4 = 5.75 and 10240/1024 = 10, so 0.575 * 100 must come out as exactly 57.5 to reach the
    // tie, which then goes up to the even 58.
    const extended value = checked_divide(checked_divide(23, 4), checked_divide(10240, 1024)) * 100;
    EXPECT_EQ(value, 57.5L);
    EXPECT_EQ(round_even(value), 58);
}

TEST(RoundEven, PageOfSlider56In4800Bytes)
{
    // 0.56 * 4800 = 2688, and 2688 / 256 = 10.5, a tie that goes down to the even 10.
    const extended value = checked_divide(checked_divide(56, 100) * 4800, 256);
    EXPECT_EQ(value, 10.5L);
    EXPECT_EQ(round_even(value), 10);
}

struct fp_error_row {
    const char* name;
    extended (*compute)();
    const char* text;
};

class FloatingPointError : public testing::TestWithParam<fp_error_row> {};

TEST_P(FloatingPointError, IsReportedWithItsText)
{
    try {
        (void)GetParam().compute();
        FAIL() << "no fp_error";
    } catch (const fp_error& e) {
        EXPECT_STREQ(e.what(), GetParam().text);
    }
}

// 2^63 is one past the largest int64, so it fails where -2^63 in the table above succeeds.
const std::vector<fp_error_row> fp_error_rows = {
    {"division_by_zero", [] { return checked_divide(1000, 0); }, "Floating point division by zero"},
    {"negative_by_zero", [] { return checked_divide(-1, 0); }, "Floating point division by zero"},
    {"zero_by_zero", [] { return checked_divide(0, 0); }, "Invalid floating point operation"},
    {"round_nan", [] { return static_cast<extended>(round_even(std::nanl(""))); }, "Invalid floating point operation"},
    {"round_two_to_63", [] { return static_cast<extended>(round_even(9223372036854775808.0L)); },
     "Invalid floating point operation"},
    {"round_infinity", [] { return static_cast<extended>(round_even(-HUGE_VALL)); },
     "Invalid floating point operation"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FloatingPointError, testing::ValuesIn(fp_error_rows),
                         [](const testing::TestParamInfo<fp_error_row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
