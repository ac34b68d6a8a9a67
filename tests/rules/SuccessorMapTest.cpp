// Tests of stuck detection's successor map as a value: successors listed on the first look,
// the move made struck out, the move undone reopened, and the hash it keys states by.
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/SuccessorMap.h"

namespace {

using Colvane::Rules::Board;
using Colvane::Rules::HashState;
using Colvane::Rules::SuccessorMap;

TEST(SuccessorMap, KeysStatesByTheHashOfTheBoardString) {
    const Board b = Board::FromColorLists({{1, 1}, {}});
    EXPECT_EQ(b.StateHash(), HashState("11______"));
    EXPECT_NE(HashState("11______"), HashState("____11__"));
    // FNV-1a in 32 bits, the same on every platform.
    EXPECT_EQ(HashState(""), static_cast<int>(2166136261u));
    EXPECT_EQ(HashState("a"), static_cast<int>(0xe40c292cu));
}

TEST(SuccessorMap, FirstLookListsEveryDistinctSuccessor) {
    // Each filled tube may pour into either empty one; they cannot pour into each other.
    const Board b = Board::FromColorLists({{3}, {4, 4}, {}, {}});
    SuccessorMap map;
    EXPECT_TRUE(map.Check(b, false));
    ASSERT_TRUE(map.Contains(b.StateHash()));
    EXPECT_EQ(map.At(b.StateHash()).size(), 4u);
    EXPECT_EQ(map.LastHash(), b.StateHash());
}

TEST(SuccessorMap, NoLegalPourIsStuckAtOnce) {
    SuccessorMap map;
    EXPECT_FALSE(map.Check(Board::FromColorLists({{1, 2, 1, 2}, {2, 1, 2, 1}}), false));
}

TEST(SuccessorMap, MovingBackAndForthStrikesOutTheMovesMade) {
    const Board start = Board::FromColorLists({{1}, {}});
    Board moved = start;
    moved.Pour(0, 1);
    SuccessorMap map;
    EXPECT_TRUE(map.Check(start, false));
    EXPECT_TRUE(map.Check(moved, false));  // one way on: pouring back
    EXPECT_TRUE(map.At(start.StateHash()).empty());
    EXPECT_FALSE(map.Check(start, false));  // the start's only move has been made
    EXPECT_TRUE(map.At(moved.StateHash()).empty());
}

TEST(SuccessorMap, UndoReopensTheStateItLeft) {
    const Board start = Board::FromColorLists({{1}, {}});
    Board moved = start;
    moved.Pour(0, 1);
    SuccessorMap map;
    map.Check(start, false);
    map.Check(moved, false);
    EXPECT_TRUE(map.Check(start, true));  // undone: the move to `moved` is open again
    EXPECT_EQ(map.At(start.StateHash()), std::vector<int>{moved.StateHash()});
    // An undo strikes nothing out: `moved` keeps its way back.
    EXPECT_EQ(map.At(moved.StateHash()), std::vector<int>{start.StateHash()});
}

TEST(SuccessorMap, ClearForgetsStatesButKeepsTheLastHash) {
    const Board b = Board::FromColorLists({{1}, {}});
    SuccessorMap map;
    map.Check(b, false);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.LastHash(), b.StateHash());
    EXPECT_THROW(map.At(b.StateHash()), std::out_of_range);
}

}  // namespace
