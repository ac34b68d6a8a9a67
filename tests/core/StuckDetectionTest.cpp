// Stuck detection: the hint on the extra-tube button shows when no untried pour is left, after
// set-up, after pours and after undos.
#include "core/PlayFixture.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {

class StuckDetectionTest : public PlayFixture {
  protected:
    void PourAndSettle(int from, int to) {
        Pour(from, to);
        Settle();
    }
};

TEST_F(StuckDetectionTest, BoardHashJoinsTheTubeStrings) {
    Play({{{1, 1}, {}}});
    EXPECT_EQ(game().GetCurrentStateHash(), Colvane::Rules::HashState("11______"));
    EXPECT_NE(Colvane::Rules::HashState("11______"), Colvane::Rules::HashState("____11__"));
}

TEST_F(StuckDetectionTest, RepeatingAMoveBackAndForthEndsInTheHint) {
    Play({{{1}, {}}});
    const int start = game().GetCurrentStateHash();
    EXPECT_FALSE(HintShown());
    ASSERT_EQ(game().stateDic.At(start).size(), 1u);
    PourAndSettle(0, 1);
    EXPECT_FALSE(HintShown());  // one way on: pouring back
    EXPECT_TRUE(game().stateDic.At(start).empty());
    PourAndSettle(1, 0);
    EXPECT_TRUE(HintShown());  // back at the start, whose only move has been made
}

TEST_F(StuckDetectionTest, NoLegalPourShowsTheHintAtOnce) {
    Play({{{1, 2, 1, 2}, {2, 1, 2, 1}}});
    EXPECT_TRUE(HintShown());
}

TEST_F(StuckDetectionTest, SuccessorsAreTheLegalPours) {
    // Each filled tube may pour into either empty one; they cannot pour into each other.
    Play({{{3}, {4, 4}, {}, {}}});
    const int start = game().GetCurrentStateHash();
    EXPECT_EQ(game().stateDic.At(start).size(), 4u);
    EXPECT_FALSE(HintShown());
}

TEST_F(StuckDetectionTest, UndoReopensTheMoveItTookBack) {
    Play({{{1}, {}}});
    PourAndSettle(0, 1);
    PourAndSettle(1, 0);
    ASSERT_TRUE(HintShown());
    ASSERT_TRUE(game().BackStep());  // back to the state after the first pour
    EXPECT_EQ(Board(), (Level{{}, {1}}));
    EXPECT_FALSE(HintShown());
    ASSERT_TRUE(game().BackStep());  // back to the start: the first pour is open again
    EXPECT_FALSE(HintShown());
}

TEST_F(StuckDetectionTest, AddingATubeDoesNotCheck) {
    Play({{{1, 2, 1, 2}, {2, 1, 2, 1}}});
    ASSERT_TRUE(HintShown());
    ui().TurnAddCollectionTut(false);  // the screen hides it before adding
    ASSERT_TRUE(game().AddNewCollections());
    EXPECT_FALSE(HintShown());
    host->Advance(0.5);  // the tubes glide to their new places
    PourAndSettle(0, 2);
    EXPECT_FALSE(HintShown());
}

TEST_F(StuckDetectionTest, HintPulsesOnceAndStopsAtScaleOne) {
    Play({{{1, 2, 1, 2}, {2, 1, 2, 1}}});
    Transform* hint = ui().addCollectionTut->transform();
    ui().TurnAddCollectionTut(true);  // already on: no second pulse
    host->Step(15);
    EXPECT_GT(hint->localScale().x, 1.0f);
    EXPECT_EQ(TweenEngine::Instance().KillTweensOf(hint), 1);
    ui().TurnAddCollectionTut(true);  // shown, so nothing restarts it
    EXPECT_FALSE(TweenEngine::Instance().IsTweening(hint));
    ui().TurnAddCollectionTut(false);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(hint->localScale(), Vector3::one());
    ui().btnAddCollection->interactable(false);
    ui().TurnAddCollectionTut(true);
    EXPECT_FALSE(HintShown());
}

}  // namespace
