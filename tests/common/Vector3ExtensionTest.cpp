// Tests of Vector3Extension: squared-distance comparison, sphere test, decimal rounding.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/Vector3Extension.h"

namespace {

// Checks comparison, distance and rounding helpers on vectors, mostly with values picked to sit
// exactly on a limit. Compare squares the distance but not the epsilon: points 0.5 apart give
// 0.25, which passes at 0.25 and fails at 0.2. The rounding table runs each case through the
// Vector3 and Vector2 forms, and through the forms without a mode where that mode is the default.
TEST(Vector3ExtensionCompare, EpsilonIsASquaredDistance) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{1.5f, 2, 3};
    EXPECT_TRUE(Vector3Extension::Compare(a, b, 0.25));
    EXPECT_FALSE(Vector3Extension::Compare(a, b, 0.2));
    EXPECT_TRUE(Vector3Extension::Compare(a, a, 0.0));
    EXPECT_FALSE(Vector3Extension::Compare({0, 0, 0}, {0, 0, 0.01f}, 0.00009));
}

// The radius is a plain distance here, not squared, and the limit itself counts as inside: the
// offset (3, 4, 0) has length 5 and passes at 5.
TEST(Vector3ExtensionInsideCircle, TestsAllThreeAxes) {
    EXPECT_TRUE(Vector3Extension::InsideCircle({0, 0, 2}, {0, 0, 0}, 2));
    EXPECT_FALSE(Vector3Extension::InsideCircle({0, 0, 2}, {0, 0, 0}, 1.9f));
    EXPECT_TRUE(Vector3Extension::InsideCircle({4, 3, 0}, {1, -1, 0}, 5));
}

struct RoundCase {
    Vector3 in;
    int digit;
    MidpointRounding rounding;
    Vector3 out;
};

class Vector3ExtensionRoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Vector3ExtensionRoundTest, RoundsEachComponent) {
    const RoundCase& c = GetParam();
    const Vector3 v = Vector3Extension::Round(c.in, c.digit, c.rounding);
    // Exact comparison is intended. It treats -0 and 0 as equal, so the sign of a zero result is
    // not checked.
    EXPECT_EQ(v.x, c.out.x);
    EXPECT_EQ(v.y, c.out.y);
    EXPECT_EQ(v.z, c.out.z);
    const Vector2 w = Vector3Extension::Round(Vector2{c.in.x, c.in.y}, c.digit, c.rounding);
    EXPECT_EQ(w.x, c.out.x);
    EXPECT_EQ(w.y, c.out.y);
    // Omitting the mode must give the same as ToEven, so only those cases can be compared with the
    // shorter calls.
    if (c.rounding == MidpointRounding::ToEven) {
        const Vector3 d = Vector3Extension::Round(c.in, c.digit);
        EXPECT_EQ(d.x, c.out.x);
        EXPECT_EQ(d.y, c.out.y);
        EXPECT_EQ(d.z, c.out.z);
        const Vector2 e = Vector3Extension::Round(Vector2{c.in.x, c.in.y}, c.digit);
        EXPECT_EQ(e.x, c.out.x);
        EXPECT_EQ(e.y, c.out.y);
    }
}

constexpr auto kEven = MidpointRounding::ToEven;
constexpr auto kAway = MidpointRounding::AwayFromZero;

// Inputs such as 0.125 and 1.0625 are exact in binary, so they are true ties: 0.125 at two digits
// becomes 0.12 to even and 0.13 away from zero. -1.5 goes to -2 in both modes, because -2 is even
// and also farther from zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vector3ExtensionRoundTest,
    ::testing::Values(RoundCase{{0.125f, 2.5f, -1.5f}, 2, kEven, {0.12f, 2.5f, -1.5f}},
                      RoundCase{{0.125f, 2.5f, -1.5f}, 0, kEven, {0, 2, -2}},
                      RoundCase{{0.125f, 2.5f, -1.5f}, 2, kAway, {0.13f, 2.5f, -1.5f}},
                      RoundCase{{0.125f, 2.5f, -1.5f}, 0, kAway, {0, 3, -2}},
                      RoundCase{{-0.5f, 3.5f, 0.49f}, 0, kEven, {-0.0f, 4, 0}},
                      RoundCase{{-0.375f, 1.0625f, 7}, 3, kEven, {-0.375f, 1.062f, 7}},
                      RoundCase{{-0.375f, 1.0625f, 7}, 15, kEven, {-0.375f, 1.0625f, 7}}));

// Tries one step outside each end, -1 and 16, and the upper limit 15 itself, which is still
// accepted.
TEST(Vector3ExtensionRound, RejectsDecimalCountsOutsideZeroToFifteen) {
    EXPECT_THROW(Vector3Extension::Round(Vector3{1, 2, 3}, -1), std::invalid_argument);
    EXPECT_THROW(Vector3Extension::Round(Vector2{1, 2}, 16), std::invalid_argument);
    EXPECT_NO_THROW(Vector3Extension::Round(Vector3{1, 2, 3}, 15));
}

}  // namespace
