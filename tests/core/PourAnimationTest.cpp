// The timed side of a pour: tilt angles per layer, drop colour, foam, sound, colliders and
// busy flags along the timeline, counted in frames of 1/60 s from the pour tap.
#include "core/PlayFixture.h"

namespace {

class PourAnimationTest : public PlayFixture {
  protected:
    // Selects `from`, then presses on `to` and steps that frame: frame 0 of the timeline.
    void StartPour(int from, int to) {
        Tap(from);
        host->PointerDown(0, SlotOnScreen(to));
        host->Step();
        host->PointerUp(0, SlotOnScreen(to));
        frame_ = 0;
    }
    // Steps up to frame `f` of the timeline.
    void StepTo(int f) {
        ASSERT_GE(f, frame_);
        host->Step(f - frame_);
        frame_ = f;
    }
    Quaternion Tilt(int i) { return tube(i).transform()->GetChild(0)->localRotation(); }
    LiquidRenderer& Liquid(int i) { return *tube(i).GetComponentInChildren<LiquidRenderer>(true); }

    int frame_ = 0;
};

constexpr int kArrive = 15;  // 0.25 s
constexpr int kLayer = 60;   // 1 s a layer

TEST_F(PourAnimationTest, TiltsLayerByLayerAndDropsKeepThePouringColour) {
    Play({{{8, 3, 3, 3}, {}}});
    const auto& setting = *tube(0).setting;
    StartPour(0, 1);
    StepTo(kArrive - 1);
    EXPECT_TRUE(tube(0).staticCollider->isTrigger());  // approaching: taps pass through
    EXPECT_FALSE(tube(0).waterDrop->isPlaying());
    StepTo(kArrive);
    EXPECT_TRUE(tube(0).waterDrop->isPlaying());
    EXPECT_TRUE(tube(0).audio->isPlaying());
    for (int k = 0; k < 3; ++k) {
        StepTo(kArrive + kLayer * (k + 1));
        SCOPED_TRACE(k);
        // A full tube starts at the fourth angle from the end, one step steeper per layer.
        EXPECT_EQ(Tilt(0), Quaternion::Euler(0, 0, setting.popDegrees[k]));
        EXPECT_EQ(tube(0).waterDrop->main().startColor, setting.colors[3]);
        EXPECT_TRUE(tube(0).staticCollider->isTrigger());
        EXPECT_FLOAT_EQ(tube(0).boxCollider->size().y, setting.col_size[3 - k]);
        EXPECT_FLOAT_EQ(Liquid(1).foamThickness(), setting.foamThickness);
    }
    EXPECT_EQ(Board(), (Level{{8}, {3, 3, 3}}));
    EXPECT_FALSE(tube(0).waterDrop->isEmitting());
    EXPECT_FALSE(tube(1).busy());  // the target is free once its last layer has filled
    EXPECT_TRUE(tube(0).busy());
    StepTo(kArrive + 3 * kLayer + 12);
    EXPECT_FALSE(tube(0).audio->isPlaying());  // faded out over 0.2 s
    EXPECT_FALSE(game().CanAction());
    StepTo(kArrive + 3 * kLayer + 24);  // 0.4 s after the last layer
    EXPECT_TRUE(game().CanAction());
    EXPECT_TRUE(tube(0).staticCollider->isTrigger());
    StepTo(kArrive + 3 * kLayer + 24 + 15);
    EXPECT_EQ(Tilt(0), Quaternion::identity());
    EXPECT_FALSE(tube(0).staticCollider->isTrigger());
    EXPECT_FALSE(tube(0).boxCollider->isTrigger());
    StepTo(kArrive + 3 * kLayer + 24 + 24);
    EXPECT_FALSE(tube(0).busy());
    EXPECT_EQ(tube(0).transform()->position(), game().spawnPositions[0]->position());
}

TEST_F(PourAnimationTest, LastLayerOutLeavesNoFoamAndUsesTheLastAngle) {
    Play({{{4}, {4}, {}}});
    const auto& setting = *tube(0).setting;
    StartPour(0, 1);
    StepTo(kArrive + kLayer);
    EXPECT_EQ(Tilt(0), Quaternion::Euler(0, 0, setting.popDegrees.back()));
    EXPECT_FLOAT_EQ(Liquid(0).foamThickness(), 0.0f);
    EXPECT_FLOAT_EQ(Liquid(0).level(), 0.0f);
    EXPECT_EQ(Liquid(1).layer(1).color, setting.colors[4]);
    StepTo(kArrive + kLayer + 20);  // the stream's last liquid has landed
    EXPECT_FLOAT_EQ(Liquid(1).level(), 0.5f);
}

TEST_F(PourAnimationTest, SoundOffSilencesThePourButNotTheChime) {
    Play({{{2, 2, 2}, {2}}});
    DataManager::Instance()->TurnSound(false);
    StartPour(1, 0);
    bool poured = false;
    for (int f = 1; f < 130; ++f) {
        StepTo(f);
        poured = poured || tube(1).audio->isPlaying();
    }
    EXPECT_FALSE(poured);
    ASSERT_TRUE(game().isWin);
    EXPECT_TRUE(tube(0).completedAudio->isPlaying());
}

// The picture follows the liquid, the model the pour: the stacks change as each layer starts,
// while the drawn liquid leaves the source only over its lip and reaches the target only
// through the stream.
TEST_F(PourAnimationTest, TheTargetRisesOnlyByWhatTheStreamHasLanded) {
    Play({{{6, 6}, {}}});
    StartPour(0, 1);
    // The target's surface above a world x: its level, or its round bottom below that.
    const auto surfaceY = [&](float worldX) {
        const LiquidRenderer& l = Liquid(1);
        const float h = l.size().y, r = l.size().x / 2;
        const float x =
            std::clamp(l.transform()->InverseTransformPoint(Vector3(worldX, 0, 0)).x, -r, r);
        const float bottom = -h / 2 + r - std::sqrt(r * r - x * x);
        return l.transform()
            ->TransformPoint(Vector3(x, std::max(bottom, -h / 2 + l.level() * h), 0))
            .y;
    };
    int firstSpill = -1, firstLanded = -1, between = 0;
    bool reached = false;
    float target = 0.0f;
    for (int f = 1; f <= kArrive + 2 * kLayer + 30; ++f) {
        const auto& stream = tube(0).Stream()->points();
        const float surface = surfaceY(stream.empty() ? 0.0f : stream.back().position.x);
        StepTo(f);
        SCOPED_TRACE(f);
        if (f == kArrive + kLayer / 2) {
            EXPECT_EQ(Board(), (Level{{6}, {6}}));
        }
        const float spilled = tube(0).Spilled(), delivered = tube(0).Delivered();
        // Nothing is made or lost on the way: what left the source is in the air or landed.
        EXPECT_NEAR(0.5f - Liquid(0).level(), spilled, 1e-4f);
        EXPECT_LE(delivered, spilled + 1e-6f);
        EXPECT_NEAR(Liquid(1).level(), delivered, 1e-4f);
        if (spilled > 0.0f && firstSpill < 0) firstSpill = f;
        const auto& points = tube(0).Stream()->points();
        const bool reaches = points.size() >= 2 && points.back().position.y <= surface + 0.02f;
        if (Liquid(1).level() > target + 1e-6f) {
            if (firstLanded < 0) firstLanded = f;
            // Rising: the stream reaches down to where the surface was, or its tail has just
            // landed there.
            EXPECT_TRUE(reaches || (reached && points.empty()));
        }
        reached = reaches;
        target = Liquid(1).level();
        between += target > 0.0f && target < 0.25f;
    }
    // The glass leans on its way over, so liquid runs out as it arrives and lands a fall later.
    EXPECT_GE(firstSpill, kArrive);
    EXPECT_LE(firstSpill, kArrive + 3);
    EXPECT_GT(firstLanded, firstSpill);
    EXPECT_LE(firstLanded, firstSpill + 15);
    EXPECT_GT(between, 20);  // it flows, it does not jump
    EXPECT_FLOAT_EQ(Liquid(0).layer(1).amount, 0.0f);
    EXPECT_FLOAT_EQ(Liquid(1).layer(0).amount, 0.25f);
    EXPECT_TRUE(tube(0).Stream()->points().empty());
}

}  // namespace
