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
    EXPECT_FLOAT_EQ(Liquid(1).level(), 0.5f);
    EXPECT_EQ(Liquid(1).layer(1).color, setting.colors[4]);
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

TEST_F(PourAnimationTest, LayerAmountsFlowOverTheFillTime) {
    Play({{{6, 6}, {}}});
    StartPour(0, 1);
    StepTo(kArrive + kLayer / 2);
    // Halfway through the first layer: the model has moved, the picture is on its way.
    EXPECT_EQ(Board(), (Level{{6}, {6}}));
    const float pouring = Liquid(0).layer(1).amount;
    const float filling = Liquid(1).layer(0).amount;
    EXPECT_GT(pouring, 0.0f);
    EXPECT_LT(pouring, 0.25f);
    EXPECT_GT(filling, 0.0f);
    EXPECT_LT(filling, 0.25f);
    StepTo(kArrive + kLayer);
    EXPECT_FLOAT_EQ(Liquid(0).layer(1).amount, 0.0f);
    EXPECT_FLOAT_EQ(Liquid(1).layer(0).amount, 0.25f);
}

}  // namespace
