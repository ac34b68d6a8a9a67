// Undo within the free allowance, its refill, and the extra tube, through real taps.
#include "core/PlayFixture.h"

namespace {

class UndoTest : public PlayFixture {
  protected:
    void PourAndSettle(int from, int to) {
        Pour(from, to);
        Settle();
    }
};

// Three layers of each colour can never complete a tube, so no pour below wins the level.
const std::vector<std::vector<int>> kLevel = {{1, 1}, {1}, {2, 2}, {2}, {}, {}, {}};

TEST_F(UndoTest, FreshLevelHasNothingToUndo) {
    Play({kLevel});
    EXPECT_FALSE(game().BackStep());
    EXPECT_EQ(game().BackStepCount(), 3);
    EXPECT_EQ(Board(), kLevel);
}

TEST_F(UndoTest, ThreeUndosTakeThreePoursBack) {
    Play({kLevel});
    PourAndSettle(0, 4);
    PourAndSettle(1, 4);
    PourAndSettle(2, 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), kLevel);
    EXPECT_EQ(game().BackStepCount(), 0);
    EXPECT_FALSE(game().BackStep());
}

TEST_F(UndoTest, PoursWithoutAllowanceLeaveNoSnapshot) {
    Play({kLevel});
    std::vector<Level> before;  // the board before each pour
    const int pours[][2] = {{0, 4}, {1, 4}, {2, 5}, {3, 5}, {4, 0}};
    for (const auto& p : pours) {
        before.push_back(Board());
        PourAndSettle(p[0], p[1]);
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), before[2]);
    EXPECT_EQ(game().BackStepCount(), 0);
    PourAndSettle(2, 5);  // pours 6 and 7: no snapshot while the allowance is used up
    PourAndSettle(3, 5);
    EXPECT_EQ(game().histories.size(), 2u);
    game().ResetBackStep();  // what a rewarded video does
    EXPECT_EQ(game().BackStepCount(), 3);
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), before[1]);
}

// The count the stars are judged by: pours that moved liquid, less those an undo took back,
// whether one undo takes back one pour or, after the allowance ran out, several.
TEST_F(UndoTest, PourCountLeavesOutRefusedAndUndonePours) {
    Play({kLevel});
    EXPECT_EQ(game().PourCount(), 0);
    PourAndSettle(0, 4);
    PourAndSettle(2, 1);  // refused: 2 onto 1
    EXPECT_EQ(game().PourCount(), 1);
    PourAndSettle(1, 4);
    PourAndSettle(2, 5);
    PourAndSettle(3, 5);
    EXPECT_EQ(game().PourCount(), 4);
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(game().PourCount(), 3);
    ASSERT_TRUE(game().BackStep());
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(game().PourCount(), 1);
    PourAndSettle(1, 4);  // no snapshots now: the allowance is used up
    PourAndSettle(2, 5);
    EXPECT_EQ(game().PourCount(), 3);
    game().ResetBackStep();
    ASSERT_TRUE(game().BackStep());  // back to the board before the very first pour
    EXPECT_EQ(Board(), kLevel);
    EXPECT_EQ(game().PourCount(), 0);
    PourAndSettle(0, 4);
    game().ResetLevel();
    EXPECT_EQ(game().PourCount(), 0);
}

TEST_F(UndoTest, RefusedWhileAPourRuns) {
    Play({kLevel});
    PourAndSettle(0, 5);
    Pour(1, 6);
    host->Step(5);
    EXPECT_FALSE(game().CanAction());
    EXPECT_FALSE(game().BackStep());
    // The controller is released 0.4 s after the last layer, before the tube is back; a
    // restore then would still race the pour's return, so it waits until no tube moves.
    ASSERT_TRUE(host->StepUntil([this] { return game().CanAction(); }, 200));
    EXPECT_TRUE(game().CheckAllCollections());
    EXPECT_FALSE(game().BackStep());
    Settle();
    EXPECT_TRUE(game().BackStep());
    EXPECT_EQ(game().BackStepCount(), 2);
}

TEST_F(UndoTest, UndoRestoresCorksWithoutTheEffect) {
    // The mixed tube keeps the level from being won, after which undo is refused.
    Play({{{6, 6, 6}, {6}, {7, 7, 7, 7}, {1, 2}, {}}});
    PourAndSettle(1, 4);
    PourAndSettle(0, 4);
    ASSERT_TRUE(tube(4).done());
    ASSERT_FALSE(game().isWin);
    tube(4).completedEffect->Stop();
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), (Level{{6, 6, 6}, {}, {7, 7, 7, 7}, {1, 2}, {6}}));
    EXPECT_FALSE(tube(4).done());
    EXPECT_FALSE(tube(4).cork->activeSelf());
    EXPECT_TRUE(tube(2).cork->activeSelf());
    EXPECT_FALSE(tube(2).completedEffect->isPlaying());
}

TEST_F(UndoTest, AddedTubeStandsOnTheNextSlotAndShowsTheNextRow) {
    Play({{{1, 1}, {2, 2}, {1, 1}, {2, 2}, {}}});
    ASSERT_FALSE(game().layerPositions[1]->gameObject()->activeSelf());
    ASSERT_TRUE(game().AddNewCollections());
    ASSERT_EQ(tubes(), 6);
    EXPECT_EQ(tube(5).StackCount(), 0);
    EXPECT_EQ(tube(5).seat(), 5);
    EXPECT_EQ(Board(), (Level{{1, 1}, {2, 2}, {1, 1}, {2, 2}, {}, {}}));
    EXPECT_EQ(tube(5).transform()->position(), game().spawnPositions[5]->position());
    EXPECT_TRUE(game().spawnPositions[5]->gameObject()->activeSelf());
    EXPECT_TRUE(game().layerPositions[1]->gameObject()->activeSelf());
    EXPECT_EQ(game().addedPipe, 1);
    // It takes pours like any tube (once the others have glided to their new places, where
    // the player sees them), and an undo empties it again.
    host->Advance(0.5);
    PourAndSettle(0, 5);
    EXPECT_EQ(tube(5).GetCurrentState(), (std::vector<int>{1, 1}));
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(tube(5).StackCount(), 0);
}

// Taps are ignored on a won board, so neither help may change it: an undo would leave an
// unsolved board that no tap can play.
TEST_F(UndoTest, WonBoardRefusesUndoAndAddedTube) {
    Play({{{4, 4, 4}, {4}, {}}});
    PourAndSettle(1, 0);
    ASSERT_TRUE(game().isWin);
    ASSERT_EQ(game().histories.size(), 1u);
    EXPECT_FALSE(game().BackStep());
    EXPECT_FALSE(game().AddNewCollections());
    EXPECT_EQ(Board(), (Level{{4, 4, 4, 4}, {}, {}}));
    EXPECT_EQ(game().BackStepCount(), 3);
    game().ResetLevel();
    EXPECT_TRUE(game().AddNewCollections());
}

// The second pour was legal when tapped, but the first filled the target before it arrived:
// it moves nothing, so it takes no snapshot and the next undo takes back a real pour.
TEST_F(UndoTest, PourThatMovesNothingLeavesNoSnapshot) {
    const Level level = {{5, 5, 5}, {5}, {5}, {1, 2}};
    Play({level});
    Tap(0);
    Tap(2);
    Tap(1);
    Tap(2);
    Settle();
    ASSERT_EQ(Board(), (Level{{}, {5}, {5, 5, 5, 5}, {1, 2}}));
    EXPECT_EQ(game().histories.size(), 1u);
    EXPECT_EQ(game().BackStepCount(), 3);
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), level);
}

// A snapshot taken while an earlier pour still flows holds that pour's whole run: a board
// caught half way through it is one no pour leads to.
TEST_F(UndoTest, SnapshotTakenWhileAnotherPourFlowsHoldsItsWholeRun) {
    Play({{{1, 2, 2}, {3}, {}, {}}});
    Pour(0, 2);
    host->Step(30);
    ASSERT_EQ(tube(2).StackCount(), 1);  // one of its two layers is in
    Pour(1, 3);
    Settle();
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Board(), (Level{{1}, {3}, {2, 2}, {}}));
}

TEST_F(UndoTest, AddingIsRefusedWithEverySlotTakenOrWhileBusy) {
    Play({{{1, 1}, {}}});
    Tap(0);
    EXPECT_FALSE(game().AddNewCollections());  // a tube is selected
    Tap(1);
    EXPECT_FALSE(game().AddNewCollections());  // a pour runs
    Settle();
    while (tubes() < 15) ASSERT_TRUE(game().AddNewCollections());
    EXPECT_FALSE(game().AddNewCollections());
    EXPECT_EQ(tubes(), 15);
    EXPECT_EQ(game().addedPipe, 13);
    EXPECT_TRUE(game().layerPositions[2]->gameObject()->activeSelf());
}

// A tube added while no snapshot is taken, and poured into, would keep its liquid when an
// older snapshot comes back: the restore empties the tubes the snapshot does not know.
TEST_F(UndoTest, RestoreAfterAnAddedTubeKeepsEveryColoursCount) {
    Play({kLevel});
    const auto start = Counts(kLevel);
    PourAndSettle(0, 4);
    PourAndSettle(1, 4);
    PourAndSettle(2, 5);
    PourAndSettle(3, 5);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game().BackStep());
    ASSERT_EQ(game().BackStepCount(), 0);
    ASSERT_EQ(game().histories.size(), 1u);  // the board before the first pour
    ASSERT_TRUE(game().AddNewCollections());
    PourAndSettle(1, 7);  // no snapshot: the allowance is used up
    ASSERT_EQ(tube(7).StackCount(), 1);
    EXPECT_EQ(Counts(Board()), start);
    game().ResetBackStep();
    ASSERT_TRUE(game().BackStep());
    EXPECT_EQ(Counts(Board()), start);
    EXPECT_EQ(tube(7).StackCount(), 0);
    Level want = kLevel;
    want.push_back({});
    EXPECT_EQ(Board(), want);
}

}  // namespace
