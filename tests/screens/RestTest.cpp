// The game scene at rest runs no game code: its frames are idle (nothing to draw anew), the
// engine has nothing due, and the first tap ends the idle run.
#include "core/PlayFixture.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/tween/TweenEngine.h"
#include "screens/Tutorials.h"

namespace {

class RestTest : public PlayFixture {
  protected:
    Engine& engine() { return host->engine(); }
    // Steps until a frame is idle and nothing waits; false when that takes over `frames`.
    bool StepUntilRest(int frames = 600) {
        return host->StepUntil(
            [this] {
                return !engine().lastFrameActive() && engine().SecondsUntilDue() == Engine::kNever;
            },
            frames);
    }
    // Steps `frames` frames and answers how many of them were idle.
    int IdleFrames(int frames) {
        int idle = 0;
        for (int i = 0; i < frames; ++i) {
            host->Step();
            idle += !engine().lastFrameActive();
        }
        return idle;
    }
    void TapTube(int i) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(tube(i).transform()->position());
        TapAt(Vector2(p.x, p.y));
    }
    const Level kBoard{{1, 2}, {2, 1}, {}};
};

TEST_F(RestTest, AStillBoardHasIdleFramesAndATapEndsThem) {
    Play({kBoard, kBoard, kBoard}, 2);
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(120), 120);
    EXPECT_EQ(engine().SecondsUntilDue(), Engine::kNever);
    for (int i = 0; i < tubes(); ++i) EXPECT_FALSE(tube(i).tickEnabled()) << i;
    EXPECT_FALSE(ui().tutorials->tickEnabled());

    host->PointerDown(0, SlotOnScreen(0));
    host->Step();
    EXPECT_TRUE(engine().lastFrameActive());
    EXPECT_TRUE(tube(0).busy());  // lifting
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0);
    host->PointerUp(0, SlotOnScreen(0));
    host->Step();

    // Lifted and still: idle again, until the pour starts everything moving.
    ASSERT_TRUE(StepUntilRest(60));
    Tap(2);
    EXPECT_TRUE(engine().lastFrameActive());
    Settle();
    EXPECT_EQ(Board(), (Level{{1}, {2, 1}, {2}}));
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(60), 60);
    for (int i = 0; i < tubes(); ++i)
        EXPECT_EQ(tube(i).transform()->position(), game().spawnPositions[i]->position()) << i;
}

// The hands of the first level pulse while their steps show; once the tutorial is over the next
// level rests like any other.
TEST_F(RestTest, TheLevelAfterTheTutorialRestsToo) {
    tutorialsIndex = 0;
    withoutAuthoredSteps = true;
    Play({{{1, 1, 1}, {1}}, kBoard});
    Tutorials& tut = *ui().tutorials;
    for (int i = 0; i < 2; ++i) {
        GameObject* step = GameObject::Create("Step" + std::to_string(i));
        GameObject::Create("Hand", step->transform());
        step->SetActive(false);
        tut.tutorials.emplace_back(step);
    }
    game().ResetLevel();
    EXPECT_EQ(IdleFrames(60), 0);
    TapTube(1);
    TapTube(0);
    Settle();
    ASSERT_TRUE(game().isWin);
    host->Advance(2.5);
    ASSERT_TRUE(ui().winScreen->activeSelf());
    ui().OnNextLevel();
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(60), 60);
    EXPECT_FALSE(tut.dontClick->activeSelf());
}

// The tutorial's level at rest: its hands' endless pulse is all that moves, so with a pace set
// for endless tweens (the window's) the engine has nothing due before it; the cover still
// shows, and a tap on the step's tube has the next frame due at once.
TEST_F(RestTest, OnTheTutorialsLevelOnlyThePulseIsDueAtItsPace) {
    tutorialsIndex = 0;
    Play({{{1, 1, 1}, {1}}, kBoard});
    Tutorials& tut = *ui().tutorials;
    ASSERT_TRUE(tut.HasTutorial());
    TweenEngine::Instance().endlessFramePeriod(1.0 / 30.0);
    host->Advance(1.0);
    EXPECT_DOUBLE_EQ(engine().SecondsUntilDue(), 1.0 / 30.0);
    EXPECT_FALSE(tut.tickEnabled());
    EXPECT_TRUE(tut.dontClick->activeSelf());
    TweenEngine::Instance().endlessFramePeriod(0.0);
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0) << "unpaced, the pulse wants every frame";

    TweenEngine::Instance().endlessFramePeriod(1.0 / 30.0);
    TapTube(1);
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0);
    EXPECT_TRUE(tube(1).busy());
}

}  // namespace
