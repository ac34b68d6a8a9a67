// The tutorial's part in the first levels: with no step objects nothing is ever refused; with
// two steps the first level's tubes are reversed and refuse taps step by step.
#include "core/PlayFixture.h"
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

}  // namespace
