// Tests of the random generators: reference outputs, ranges, and repeatability from a seed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/base/Random.h"

namespace {

// RandomGenerator objects carry their own state, while Random keeps one that InitState sets. The
// tests pin exact outputs for known seeds and check bounds over many draws.
TEST(Random, MatchesPcg32Reference) {
    // The first outputs of the PCG32 reference generator for seed 42, stream 54.
    RandomGenerator g(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                      0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(g.NextUInt(), e);
}

TEST(Random, GoldenSequenceFromSeed) {
    Random::InitState(2026);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    // Drawn after the eight integers from the same seeded state, so an added, dropped or reordered
    // draw changes the pinned value.
    const float f = Random::Range(-1.0f, 1.0f);
    // Pinned so that a change of generator or of range arithmetic shows up here.
    EXPECT_EQ(ints, (std::vector<int>{30, 57, 27, 78, 81, 37, 63, 17}));
    EXPECT_FLOAT_EQ(f, -0.48738906f);
}

TEST(Random, SameSeedSameStreamOtherSeedOtherStream) {
    RandomGenerator a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 32; ++i) {
        const auto va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        // One difference in 32 draws is enough, since two streams may agree on a single output.
        differs = differs || va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInBounds) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 5}, {-3, 3}, {-2147483647 - 1, 2147483647}, {10, 12}};
    RandomGenerator g(1);
    for (const auto& c : cases) {
        bool seenLow = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = g.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seenLow = seenLow || v == c.min;
        }
        // Widened because 2147483647 - (-2147483648) does not fit in an int. Ranges of at most six
        // values must show their minimum within 2000 draws; wide ones are not expected to.
        if (static_cast<long long>(c.max) - c.min <= 6) {
            EXPECT_TRUE(seenLow) << c.min;
        }
    }
    // Empty and reversed ranges return the minimum.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 2), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = g.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        // The float maximum may be returned, unlike the integer one.
        ASSERT_LE(f, 3.0f);
        const float u = g.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
