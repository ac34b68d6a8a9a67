// The tutorial's part in the first levels: with no step objects nothing is ever refused; with
// two steps the first level's tubes are reversed and refuse taps step by step.
#include "core/PlayFixture.h"
#include "platform/engine/tween/TweenEngine.h"
#include "screens/Tutorials.h"

namespace {

class TutorialsTest : public PlayFixture {
  protected:
    TutorialsTest() {
        tutorialsIndex = 0;
        withoutAuthoredSteps = true;
    }

    // Taps tube i of the controller's list where it stands (after the reversal, tube i no
    // longer stands on slot i).
    void TapTube(int i) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(tube(i).transform()->position());
        TapAt(Vector2(p.x, p.y));
    }
    // Two step objects, each with a hand, hidden until shown.
    Tutorials& TwoSteps() {
        Tutorials& tut = *ui().tutorials;
        tut.tutorials.clear();
        for (int i = 0; i < 2; ++i) {
            GameObject* step = GameObject::Create("Step" + std::to_string(i));
            GameObject::Create("Hand", step->transform());
            step->SetActive(false);
            tut.tutorials.emplace_back(step);
        }
        return tut;
    }
    static Transform* Hand(Tutorials& tut, int step) {
        return tut.tutorials[step]->transform()->GetChild(0);
    }
    int& StepIndex() { return DataManager::Instance()->userData.TutorialsIndex; }
};

TEST_F(TutorialsTest, EmptyStepListRefusesNothing) {
    Play({{{1}, {}}});
    Tutorials& tut = *ui().tutorials;
    EXPECT_FALSE(tut.HasTutorial());
    EXPECT_FALSE(tut.CheckAction(nullptr));
    EXPECT_FALSE(tut.CheckAction(tube(0).gameObject()));
    host->Step();
    EXPECT_FALSE(tut.dontClick->activeSelf());
    // Tubes keep their build order, and a tap off the tubes puts a lifted tube down.
    EXPECT_EQ(Board(), (Level{{1}, {}}));
    Tap(0);
    TapOutside();
    EXPECT_FALSE(game().currentCollection);
    tut.OffTutorials(true);
    EXPECT_EQ(DataManager::Instance()->userData.TutorialsIndex, 0);
}

TEST_F(TutorialsTest, TwoStepsOnTheFirstLevel) {
    Play({{{1, 1, 1}, {1}}, {{2}, {}}});
    Tutorials& tut = *ui().tutorials;
    for (int i = 0; i < 2; ++i) {
        GameObject* step = GameObject::Create("Step" + std::to_string(i));
        step->SetActive(false);
        tut.tutorials.emplace_back(step);
    }
    // Build the level again now that there are steps, as a reset would.
    game().ResetLevel();
    ASSERT_TRUE(tut.HasTutorial());
    host->Step();
    EXPECT_TRUE(tut.dontClick->activeSelf());     // over the buttons; the tubes stay tappable
    EXPECT_EQ(Board(), (Level{{1}, {1, 1, 1}}));  // reversed for the tutorial
    EXPECT_TRUE(tut.tutorials[0]->activeSelf());
    // The list was built as [big, small] and is now [small, big]; they keep their slots.
    EXPECT_EQ(tube(0).transform()->position(), game().spawnPositions[1]->position());
    // Step 0 belongs to the first tube of the reversed list: a tap on it is refused.
    TapTube(0);
    EXPECT_FALSE(game().currentCollection);
    EXPECT_TRUE(tut.CheckAction(nullptr));
    TapTube(1);
    ASSERT_EQ(game().currentCollection, &tube(1));
    EXPECT_FALSE(tut.tutorials[0]->activeSelf());
    EXPECT_TRUE(tut.tutorials[1]->activeSelf());
    EXPECT_EQ(DataManager::Instance()->userData.TutorialsIndex, 1);
    TapOutside();  // refused while a step runs: the tube stays up
    EXPECT_EQ(game().currentCollection, &tube(1));
    Tap(0);  // step 1 belongs to the lifted tube: putting it down is refused too
    EXPECT_EQ(game().currentCollection, &tube(1));
    TapTube(0);  // the pour, from the big tube into the small one
    EXPECT_FALSE(tut.tutorials[1]->activeSelf());
    Settle();
    ASSERT_TRUE(game().isWin);
    EXPECT_EQ(DataManager::Instance()->userData.TutorialsIndex, 2);
    EXPECT_FALSE(tut.HasTutorial());
    EXPECT_FALSE(tut.CheckAction(nullptr));
}

// The same rule runs when a level is built: a player on level index 5 whose record says step 0
// never sees a step, and the finished tutorial is saved at once.
TEST_F(TutorialsTest, APlayerPastTheStartSkipsTheTutorial) {
    Play(std::vector<Level>(6, Level{{1}, {}}), 5);
    Tutorials& tut = TwoSteps();
    game().ResetLevel();
    EXPECT_EQ(StepIndex(), 2);
    EXPECT_NE(
        PreferenceStore::Current().GetString(DataManager::UserDataKey).find("\"TutorialsIndex\":2"),
        std::string::npos);
    host->Step();
    EXPECT_FALSE(tut.tutorials[0]->activeSelf());
    EXPECT_FALSE(tut.dontClick->activeSelf());
    EXPECT_FALSE(tut.CheckAction(nullptr));
}

// A step left pending on the second level (the first was skipped) shows, with its cover, and
// keeps a lifted tube up on a tap off the tubes; no tube is registered, so none is refused.
TEST_F(TutorialsTest, APendingStepOnTheSecondLevelRefusesNoTube) {
    const Level second{{1, 2}, {2, 1}, {}};
    Play({{{1, 1, 1}, {1}}, second}, 1);
    Tutorials& tut = TwoSteps();
    game().ResetLevel();
    host->Step();
    EXPECT_TRUE(tut.tutorials[0]->activeSelf());
    EXPECT_TRUE(tut.dontClick->activeSelf());
    EXPECT_EQ(Board(), second);  // not reversed
    EXPECT_FALSE(tut.CheckAction(tube(0).gameObject()));
    Tap(0);
    ASSERT_EQ(game().currentCollection, &tube(0));
    TapOutside();
    EXPECT_EQ(game().currentCollection, &tube(0));
}

// A reset of the first level mid-tutorial reverses the fresh tubes again and registers them from
// the current step; the hands keep one pulse each.
TEST_F(TutorialsTest, ResettingTheFirstLevelRegistersFromTheCurrentStep) {
    Play({{{1, 1, 1}, {1}}});
    Tutorials& tut = TwoSteps();
    game().ResetLevel();
    TapTube(1);  // step 0 done: the big tube is up
    host->Advance(0.5);
    ASSERT_EQ(StepIndex(), 1);
    game().ResetLevel();
    EXPECT_EQ(Board(), (Level{{1}, {1, 1, 1}}));
    EXPECT_TRUE(tut.CheckAction(tube(0).gameObject()));  // step 1 now on the small tube
    EXPECT_FALSE(tut.CheckAction(tube(1).gameObject()));
    EXPECT_TRUE(tut.tutorials[1]->activeSelf());
    for (int step = 0; step < 2; ++step)
        EXPECT_EQ(TweenEngine::Instance().KillTweensOf(Hand(tut, step)), 1) << step;
}

TEST_F(TutorialsTest, AFinishedTutorialStaysFinished) {
    Play({{{1}, {}}});
    Tutorials& tut = TwoSteps();
    StepIndex() = 2;
    tut.OffTutorials(true);
    tut.NextTutorial();
    EXPECT_EQ(StepIndex(), 2);
    EXPECT_FALSE(tut.CheckAction(nullptr));
}

}  // namespace
