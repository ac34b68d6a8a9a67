// Tests of the board value: indexed pours, the won test, state string and colour counts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/Board.h"

namespace {

using Colvane::Rules::Board;
using Colvane::Rules::ColorCount;
using Colvane::Rules::Tube;

// Each tube is written top layer first and padded with "_" by layers, not characters: {12, 0} has
// two layers, so it gets two underscores and becomes the five-character "012__".
TEST(Board, StateStringJoinsTubesInOrder) {
    EXPECT_EQ(Board::FromColorLists({{1, 1}, {}}).StateString(), "11______");
    EXPECT_EQ(Board::FromColorLists({{12, 0}, {3, 3, 1}, {10}}).StateString(), "012__133_10___");
    EXPECT_EQ(Board().StateString(), "");
}

struct WonCase {
    std::vector<std::vector<int>> lists;
    bool won;
};

class BoardWon : public ::testing::TestWithParam<WonCase> {};

TEST_P(BoardWon, EveryTubeEmptyOrComplete) {
    EXPECT_EQ(Board::FromColorLists(GetParam().lists).IsWon(), GetParam().won);
}

// A tube is complete with exactly four layers of one colour: three or five fail. Two complete
// tubes of the same colour still win, and a board with no tubes wins because no tube breaks the
// rule.
INSTANTIATE_TEST_SUITE_P(Cases, BoardWon,
                         ::testing::Values(WonCase{{{1, 1, 1, 1}, {}, {0, 0, 0, 0}}, true},
                                           WonCase{{{}, {}}, true}, WonCase{{}, true},
                                           WonCase{{{1, 1, 1, 1}, {2, 2, 2}}, false},
                                           WonCase{{{1, 1, 1, 1}, {1, 1, 1, 1}}, true},
                                           WonCase{{{1, 1, 2, 1}, {}}, false},
                                           WonCase{{{3}, {}}, false},
                                           WonCase{{{4, 4, 4, 4, 4}, {}}, false}));

TEST(Board, PourByIndexFollowsTheRule) {
    Board b = Board::FromColorLists({{2, 4, 4}, {3, 4}, {}, {1}});
    EXPECT_EQ(b.PourCount(0, 1), 2);
    EXPECT_EQ(b.PourCount(0, 3), 0);
    EXPECT_EQ(b.PourCount(2, 0), 0);
    EXPECT_EQ(b.PourCount(0, 0), 0);  // never into itself
    EXPECT_EQ(b.Pour(0, 3), 0);
    // A refused pour must leave the board equal to what it was, not just return 0.
    EXPECT_EQ(b, Board::FromColorLists({{2, 4, 4}, {3, 4}, {}, {1}}));
    // The top run of two 4s meets a 4, and {3, 4} has room for two, so both move.
    EXPECT_EQ(b.Pour(0, 1), 2);
    EXPECT_EQ(b.ColorLists(), (std::vector<std::vector<int>>{{2}, {3, 4, 4, 4}, {}, {1}}));
    EXPECT_EQ(b.Pour(3, 2), 1);
    EXPECT_EQ(b.StateString(), "2___44431_______");
}

TEST(Board, CapacityIsTheBoardsSetting) {
    Board b = Board::FromColorLists({{5, 5, 5}, {5}}, 6);
    EXPECT_EQ(b.Pour(0, 1), 3);
    EXPECT_EQ(b.At(1).Count(), 4);
    EXPECT_THROW(Board({}, -1), std::invalid_argument);
}

// A bad index throws, while an illegal pour between valid tubes only answers 0. Index 2 on a board
// of two tubes is the first one past the end.
TEST(Board, BadIndexThrows) {
    const Board b = Board::FromColorLists({{1}, {}});
    EXPECT_THROW(b.PourCount(0, 2), std::out_of_range);
    EXPECT_THROW(b.PourCount(-1, 0), std::out_of_range);
    EXPECT_THROW(b.At(2), std::out_of_range);
}

TEST(Board, ColorCountsInFirstMetOrder) {
    const Board b = Board::FromColorLists({{7, 2, 2}, {}, {2, 7, 0}, {2, 2}});
    // Layers are met bottom up, tube by tube, so 7 comes before 2 although 2 is on top. Colour 2
    // adds up as 2 + 1 + 2 = 5.
    EXPECT_EQ(b.ColorCounts(), (std::vector<ColorCount>{{7, 2}, {2, 5}, {0, 1}}));
    EXPECT_TRUE(Board().ColorCounts().empty());
}

TEST(Board, AddTubeAppendsAnEmptyOne) {
    Board b = Board::FromColorLists({{1, 2}});
    EXPECT_EQ(b.Pour(0, 0), 0);
    b.AddTube();
    EXPECT_EQ(b.TubeCount(), 2);
    // Only the top 2 moves, as the 1 beneath is another colour.
    EXPECT_EQ(b.Pour(0, 1), 1);
    EXPECT_EQ(b.StateString(), "1___2___");
}

TEST(Board, ReplaceChangesOneTubeOnly) {
    Board b = Board::FromColorLists({{1, 2}, {2}}, 3);
    b.Replace(1, Tube{2, 2});
    EXPECT_EQ(b, Board::FromColorLists({{1, 2}, {2, 2}}, 3));
    b.Replace(0, Tube());
    // An emptied tube keeps its place in the string, and the padding stays at four although this
    // board's capacity is 3.
    EXPECT_EQ(b.StateString(), "____22__");
    // Replacing at the index just past the end throws; it does not append.
    EXPECT_THROW(b.Replace(2, Tube()), std::out_of_range);
}

}  // namespace
