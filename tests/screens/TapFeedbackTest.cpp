// What a player sees and hears on every tap of a tube, over the real scene: the lift and
// put-down sounds, and for a refused tap (a pour the rule forbids, a tube still on its way back)
// a shake of the tube's body, the refusal sound and, for a refused pour, the put-down pulse.
#include "platform/engine/scene/Transform.h"
#include "screens/ScreenFixture.h"
#include "ui/Shake_1.h"

namespace {

// 0 onto 1 is refused (1 shows another colour on top); 0 onto 2 is a legal pour.
const std::vector<std::vector<int>> kBoard{{1, 2}, {2, 1}, {}};

class TapFeedback : public ScreenFixture {
  protected:
    Transform& Body(int i) { return *tube(i).Body(); }
    bool Playing(const Ref<AudioSource>& source) { return source->isPlaying(); }
    // The body's largest sideways offset over `frames`, stepping them.
    float Swing(int i, int frames) {
        const float rest = Body(i).localPosition().x;
        float most = 0;
        for (int f = 0; f < frames; ++f) {
            host->Step();
            most = std::max(most, std::fabs(Body(i).localPosition().x - rest));
        }
        return most;
    }
};

TEST_F(TapFeedback, LiftingAndPuttingDownSoundAndNeverShake) {
    Open({kBoard});
    const Vector3 rest = Body(0).localPosition();
    Tap(0);
    EXPECT_TRUE(Playing(ui().liftAudio));
    EXPECT_FALSE(Playing(ui().refuseAudio));
    Tap(0);
    EXPECT_TRUE(Playing(ui().putDownAudio));
    EXPECT_FLOAT_EQ(Swing(0, 30), 0.0f);
    EXPECT_EQ(Body(0).localPosition(), rest);
    EXPECT_FALSE(Playing(ui().refuseAudio));
}

// The refused pour: the tube goes back down with its pulse, its body swings to both sides and
// comes to rest exactly where it was, and the refusal sounds.
TEST_F(TapFeedback, ARefusedPourShakesTheTubeSoundsAndPulses) {
    Open({kBoard});
    const Vector3 rest = Body(0).localPosition();
    Pour(0, 1);
    EXPECT_TRUE(Playing(ui().refuseAudio));
    EXPECT_EQ(pulses, (std::vector<int>{Vibration::kPeekMilliseconds}));
    float left = 0, right = 0;
    for (int f = 0; f < 30; ++f) {
        host->Step();
        const float dx = Body(0).localPosition().x - rest.x;
        left = std::min(left, dx);
        right = std::max(right, dx);
    }
    EXPECT_NEAR(left, -GameplayUI::kRefuseShake, 0.01f);
    EXPECT_NEAR(right, GameplayUI::kRefuseShake, 0.01f);
    Settle();
    EXPECT_EQ(Body(0).localPosition(), rest);
    EXPECT_TRUE(Body(0).gameObject()->GetComponents<Game::Common::Shake_1>().empty());
    EXPECT_EQ(Board(), kBoard);
    EXPECT_FLOAT_EQ(Body(1).localPosition().x, rest.x);  // the target stays still
}

// A tube still returning from its pour cannot be lifted: the tap shakes it and sounds, and once
// it is back it lifts as usual.
TEST_F(TapFeedback, ATapOnATubeStillReturningGetsASign) {
    Open({kBoard});
    Pour(0, 2);
    // Back over its own slot, on the way down.
    ASSERT_TRUE(host->StepUntil(
        [this] {
            return game().CanAction() && tube(0).inPour() &&
                   std::fabs(tube(0).transform()->position().x -
                             game().spawnPositions[0]->position().x) < 1e-3f;
        },
        600));
    Tap(0);
    EXPECT_FALSE(game().currentCollection);
    EXPECT_TRUE(Playing(ui().refuseAudio));
    EXPECT_GT(Swing(0, 6), 0.02f);
    EXPECT_TRUE(pulses.empty());  // nothing was put down
    Settle();
    Tap(0);
    EXPECT_EQ(game().currentCollection, &tube(0));
}

// Repeated refusals never let the body drift, and with sound off the shake alone answers.
TEST_F(TapFeedback, RepeatedRefusalsComeBackToRestAndSoundFollowsTheSwitch) {
    Open({kBoard});
    ui().TurnSound();
    ASSERT_FALSE(DataManager::Instance()->IsSoundOn());
    const Vector3 rest = Body(0).localPosition();
    for (int i = 0; i < 3; ++i) {
        Pour(0, 1);
        host->Step(2);  // the next refusal lands mid-shake
    }
    EXPECT_GT(Swing(0, 3), 0.0f);
    Settle();
    host->Step(30);
    EXPECT_EQ(Body(0).localPosition(), rest);
    for (const Ref<AudioSource>* s : {&ui().liftAudio, &ui().putDownAudio, &ui().refuseAudio})
        EXPECT_FALSE(Playing(*s));
}

// A level replaced mid-shake gives the tube back to the pool at rest.
TEST_F(TapFeedback, AShakeCutShortByAResetLeavesTheBodyAtRest) {
    Open({kBoard});
    const Vector3 rest = Body(0).localPosition();
    Pour(0, 1);
    host->Step(1);
    ASSERT_NE(Body(0).localPosition(), rest);
    Settle();
    ASSERT_FALSE(Body(0).gameObject()->GetComponents<Game::Common::Shake_1>().empty())
        << "the shake outlasts the put-down";
    ui().OnReset();
    host->Step(30);
    for (int i = 0; i < tubes(); ++i) EXPECT_EQ(Body(i).localPosition(), rest) << i;
}

}  // namespace
