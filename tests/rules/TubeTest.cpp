// Tests of the tube value: queries, the pour rule, completion and the state string.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/Tube.h"

namespace {

using Colvane::Rules::kNoColor;
using Colvane::Rules::Pour;
using Colvane::Rules::PourCount;
using Colvane::Rules::Tube;

struct PeekCase {
    std::vector<int> layers;
    int top;
    int run;
    bool sameColor;
    bool complete;
    const char* state;
};

class TubeQueries : public ::testing::TestWithParam<PeekCase> {};

TEST_P(TubeQueries, AnswerFromTheLayers) {
    const auto& p = GetParam();
    const Tube t(p.layers);
    EXPECT_EQ(t.TopColor(), p.top);
    EXPECT_EQ(t.TopRun(), p.run);
    EXPECT_EQ(t.IsSameColor(), p.sameColor);
    EXPECT_EQ(t.IsComplete(), p.complete);
    EXPECT_EQ(t.StateString(), p.state);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, TubeQueries,
    ::testing::Values(PeekCase{{}, kNoColor, 0, true, false, "____"},
                      PeekCase{{5, 5, 2}, 2, 1, false, false, "255_"},
                      PeekCase{{3, 3, 1}, 1, 1, false, false, "133_"},
                      PeekCase{{7}, 7, 1, true, false, "7___"},
                      PeekCase{{12, 0}, 0, 1, false, false, "012__"},
                      PeekCase{{10}, 10, 1, true, false, "10___"},
                      PeekCase{{1, 1, 1, 1}, 1, 4, true, true, "1111"},
                      PeekCase{{1, 1, 1}, 1, 3, true, false, "111_"},
                      PeekCase{{1, 1, 2, 1}, 1, 1, false, false, "1211"},
                      PeekCase{{2, 4, 4}, 4, 2, false, false, "442_"},
                      PeekCase{{0, 0, 0, 0}, 0, 4, true, true, "0000"},
                      // Five layers (a larger capacity) are not complete and get no "_".
                      PeekCase{{3, 3, 3, 3, 3}, 3, 5, true, false, "33333"}));

struct PourCase {
    std::vector<int> from;
    std::vector<int> to;
    int capacity;
    int moved;
    std::vector<int> fromAfter;
    std::vector<int> toAfter;
};

class PourRule : public ::testing::TestWithParam<PourCase> {};

TEST_P(PourRule, MovesWhatFitsOrRefuses) {
    const auto& p = GetParam();
    Tube from(p.from);
    Tube to(p.to);
    EXPECT_EQ(PourCount(from, to, p.capacity), p.moved);
    EXPECT_EQ(Pour(from, to, p.capacity), p.moved);
    EXPECT_EQ(from.Layers(), p.fromAfter);
    EXPECT_EQ(to.Layers(), p.toAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PourRule,
    ::testing::Values(
        // The whole run moves when it fits.
        PourCase{{2, 4, 4}, {3, 4}, 4, 2, {2}, {3, 4, 4, 4}},
        // Otherwise as many layers as fit; the rest stays.
        PourCase{{4, 4, 4}, {1, 1, 4}, 4, 1, {4, 4}, {1, 1, 4, 4}},
        // Different tops are refused.
        PourCase{{1, 2}, {2, 1}, 4, 0, {1, 2}, {2, 1}},
        // A full target is refused, even with the same top.
        PourCase{{1, 1}, {2, 2, 2, 1}, 4, 0, {1, 1}, {2, 2, 2, 1}},
        // An empty target takes any colour.
        PourCase{{6, 3}, {}, 4, 1, {6}, {3}}, PourCase{{5, 5, 5}, {}, 4, 3, {}, {5, 5, 5}},
        // An empty source never pours.
        PourCase{{}, {}, 4, 0, {}, {}}, PourCase{{}, {3}, 4, 0, {}, {3}},
        // A complete tube may be poured from.
        PourCase{{8, 8, 8, 8}, {}, 4, 4, {}, {8, 8, 8, 8}},
        PourCase{{8, 8, 8, 8}, {1, 8}, 4, 2, {8, 8}, {1, 8, 8, 8}},
        // The capacity is the setting's: a larger one takes more, a smaller one less.
        PourCase{{2, 2, 2}, {7, 2}, 5, 3, {}, {7, 2, 2, 2, 2}},
        PourCase{{2, 2, 2}, {}, 2, 2, {2}, {2, 2}},
        // A tube holding more than the capacity has no room.
        PourCase{{9}, {9, 9, 9, 9}, 3, 0, {9}, {9, 9, 9, 9}}));

TEST(Tube, SameTopColorNeedsASourceLayer) {
    EXPECT_FALSE(Tube{}.IsSameTopColor(Tube{}));
    EXPECT_TRUE(Tube({4}).IsSameTopColor(Tube{}));
    EXPECT_TRUE(Tube({1, 4}).IsSameTopColor(Tube({4})));
    EXPECT_FALSE(Tube({4, 1}).IsSameTopColor(Tube({4})));
}

TEST(Tube, SimulatorsCopyAndStopAtTheLimits) {
    const Tube one({3});
    EXPECT_EQ(one.Popped(3).StateString(), "____");
    const Tube three({1, 2, 2});
    EXPECT_EQ(three.Pushed(2, 3).StateString(), "2221");
    EXPECT_EQ(three.Pushed(2, 3, 6).StateString(), "222221");
    EXPECT_EQ(three.Popped(1).StateString(), "21__");
    EXPECT_EQ(three, Tube({1, 2, 2}));
}

TEST(Tube, RoomFollowsTheCapacity) {
    const Tube t({1, 2, 3});
    EXPECT_EQ(t.Room(), 1);
    EXPECT_TRUE(t.HasRoom());
    EXPECT_EQ(t.Room(3), 0);
    EXPECT_FALSE(t.HasRoom(3));
    EXPECT_EQ(t.Room(2), -1);
}

TEST(Tube, NegativeIdsAreRejected) {
    EXPECT_THROW(Tube({1, -1}), std::invalid_argument);
    Tube t;
    EXPECT_THROW(t.Push(-1), std::invalid_argument);
    EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
