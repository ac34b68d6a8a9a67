// The liquid tube's stack, state string, completion check and instant set-up, on tubes made
// from the game's own tube template.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "common/ObjectPool.h"
#include "content/TubeTemplate.h"
#include "core/water/Collections.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

using Colvane::Gameplay::GameSetting;
using Colvane::Gameplay::Water::Collections;

// Makes tubes from the game's template, fills them layer by layer and checks what they report,
// draw and play. Layers go in bottom first through InitColor; queries and simulators read that
// stack, while Check decides completion and shows the cork. The template and the tests share one
// setting object, which supplies the expected colours and collider sizes and lets a test change a
// value under a finished tube. Tests that depend on frames, such as following a slot, step the
// host themselves.
class TubeTest : public ::testing::Test {
  protected:
    TubeTest() : setting_(Brimly::Content::TubeTemplate::MakeSetting()) {
        tubeTemplate_ = Brimly::Content::TubeTemplate::Make(setting_);
    }

    // Only pushes the layers and never calls Check, so even four equal layers give a tube that is
    // not yet done.
    Collections* MakeTube(const std::vector<int>& layers = {}) {
        auto* tube = tubeTemplate_.Instantiate<Collections>();
        for (int id : layers) tube->InitColor(id);
        return tube;
    }

    // Members are built in this order and destroyed in reverse, so the host is there before the
    // setting and the template are made and outlives both.
    Host host_;
    std::shared_ptr<GameSetting> setting_;
    ObjectTemplate tubeTemplate_;
};

TEST_F(TubeTest, QueriesFollowTheLayers) {
    struct Case {
        std::vector<int> layers;  // bottom first
        int top, run;
        bool sameColor, complete;
        std::string state;
    };
    // The state string lists ids from the top down, with one underscore for each free slot: layers
    // 12 then 0 give "0", "12" and "__", so two-digit ids make it longer than four characters. An
    // empty tube counts as one colour but is not complete; that takes four equal layers.
    const Case cases[] = {
        {{}, -1, 0, true, false, "____"},         {{5, 5, 2}, 2, 1, false, false, "255_"},
        {{3, 3, 1}, 1, 1, false, false, "133_"},  {{7}, 7, 1, true, false, "7___"},
        {{12, 0}, 0, 1, false, false, "012__"},   {{10}, 10, 1, true, false, "10___"},
        {{1, 1, 1}, 1, 3, true, false, "111_"},   {{1, 1, 2, 1}, 1, 1, false, false, "1211"},
        {{1, 1, 1, 1}, 1, 4, true, true, "1111"},
    };
    for (const Case& c : cases) {
        Collections* tube = MakeTube(c.layers);
        SCOPED_TRACE(c.state);
        // Starting from 99 shows that PeekStack writes both outputs even for an empty tube, where
        // it must give -1 and 0.
        int id = 99, count = 99;
        tube->PeekStack(id, count);
        EXPECT_EQ(id, c.top);
        EXPECT_EQ(count, c.run);
        EXPECT_EQ(tube->PeekId(), c.top);
        EXPECT_EQ(tube->StackCount(), static_cast<int>(c.layers.size()));
        EXPECT_EQ(tube->GetRemainStackSlot(), 4 - static_cast<int>(c.layers.size()));
        EXPECT_EQ(tube->CheckInStack(), c.layers.size() < 4);
        EXPECT_EQ(tube->CheckOutStack(), !c.layers.empty());
        EXPECT_EQ(tube->IsSameColor(), c.sameColor);
        EXPECT_EQ(tube->GetStateString(), c.state);
        EXPECT_EQ(tube->GetCurrentState(), c.layers);
        bool same = false;
        int total = -1;
        tube->Check(same, total, false);
        EXPECT_EQ(same, c.sameColor);
        EXPECT_EQ(total, static_cast<int>(c.layers.size()));
        EXPECT_EQ(tube->done(), c.complete);
        EXPECT_EQ(tube->cork->activeSelf(), c.complete);
    }
}

TEST_F(TubeTest, SameTopColourDecidesWhereLiquidMayFlow) {
    struct Case {
        std::vector<int> from, to;
        bool same;
    };
    // An empty target takes any colour, but an empty source matches nothing. Room is not part of
    // the answer: 6 onto a full tube of 6 is still true, so free slots have to be checked
    // separately.
    const Case cases[] = {
        {{1, 2}, {2, 1}, false}, {{2, 4, 4}, {3, 4}, true}, {{4}, {}, true},
        {{}, {}, false},         {{}, {3}, false},          {{6}, {6, 6, 6, 6}, true},
    };
    for (const Case& c : cases) {
        Collections* from = MakeTube(c.from);
        Collections* to = MakeTube(c.to);
        EXPECT_EQ(from->IsSameTopColor(to), c.same);
    }
}

TEST_F(TubeTest, SimulatorsLeaveTheTubeAlone) {
    Collections* one = MakeTube({4});
    // Taking more layers than the tube holds just empties the simulated copy.
    EXPECT_EQ(one->PopSimulator(3), "____");
    EXPECT_EQ(one->PopSimulator(0), "4___");
    Collections* three = MakeTube({2, 3, 3});
    // Only one slot is free, so one of the three layers goes in and the rest are dropped: "332_"
    // becomes "3332".
    EXPECT_EQ(three->PushSimulator(3, 3), "3332");
    EXPECT_EQ(three->PopSimulator(2), "2___");
    EXPECT_EQ(three->GetStateString(), "332_");
    EXPECT_EQ(one->GetStateString(), "4___");
}

TEST_F(TubeTest, CompletionEffectPlaysOncePerCompletion) {
    Collections* tube = MakeTube({1, 1, 1, 1});
    bool same = false;
    int total = 0;
    EXPECT_FALSE(tube->done());  // building a tube checks nothing
    tube->Check(same, total, true);
    EXPECT_TRUE(tube->done());
    EXPECT_TRUE(tube->cork->activeSelf());
    EXPECT_TRUE(tube->completedEffect->isPlaying());
    EXPECT_TRUE(tube->completedAudio->isPlaying());

    // Both are silenced by hand so that, if the second Check started them again, isPlaying would
    // show it.
    tube->completedEffect->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    tube->completedAudio->Stop();
    tube->Check(same, total, true);
    EXPECT_TRUE(tube->done());
    EXPECT_FALSE(tube->completedEffect->isPlaying());
    EXPECT_FALSE(tube->completedAudio->isPlaying());
}

TEST_F(TubeTest, CheckWithoutEffectShowsTheCorkSilently) {
    Collections* tube = MakeTube({8, 8, 8, 8});
    bool same = false;
    int total = 0;
    tube->Check(same, total, false);
    EXPECT_TRUE(tube->done());
    EXPECT_TRUE(tube->cork->activeSelf());
    EXPECT_FALSE(tube->completedEffect->isPlaying());
    EXPECT_FALSE(tube->completedAudio->isPlaying());
    // Already done: a later check with the effect plays nothing either.
    tube->Check(same, total, true);
    EXPECT_FALSE(tube->completedEffect->isPlaying());
}

TEST_F(TubeTest, InitColorFillsTheRendererAndTheLevelCollider) {
    Collections* tube = MakeTube();
    auto* liquid = tube->GetComponentInChildren<LiquidRenderer>(true);
    // After n pushes the newest layer has index n - 1, while col_size and col_y are indexed by the
    // number of layers, with entry 0 for an empty tube.
    for (int n = 1; n <= 4; ++n) {
        tube->InitColor(n + 1);
        const LiquidLayer& layer = liquid->layer(n - 1);
        EXPECT_EQ(layer.color, setting_->colors[n + 1]);
        EXPECT_FLOAT_EQ(layer.amount, setting_->liquidAmount);
        EXPECT_FLOAT_EQ(liquid->foamThickness(), setting_->foamThickness);
        EXPECT_FLOAT_EQ(tube->boxCollider->size().y, setting_->col_size[n]);
        EXPECT_FLOAT_EQ(tube->boxCollider->transform()->localPosition().y, setting_->col_y[n]);
    }
    EXPECT_FLOAT_EQ(liquid->level(), 1.0f);
    // No room: nothing changes.
    tube->InitColor(9);
    EXPECT_EQ(tube->GetCurrentState(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(tube->boxCollider->size().y, setting_->col_size[4]);
}

TEST_F(TubeTest, ColourIdsOutsideThePaletteDrawTheFirstColour) {
    // The first id is one past the last palette entry, the smallest that is out of range.
    Collections* tube = MakeTube({static_cast<int>(setting_->colors.size()), 1000});
    auto* liquid = tube->GetComponentInChildren<LiquidRenderer>(true);
    EXPECT_EQ(liquid->layer(0).color, setting_->colors[0]);
    EXPECT_EQ(liquid->layer(1).color, setting_->colors[0]);
    // The ids themselves are kept and only the drawing falls back: 1000 on top, then 20, the
    // palette's size, then two free slots.
    EXPECT_EQ(tube->GetStateString(), "100020__");
}

TEST_F(TubeTest, InitPlacesOnTheSlotAndTheTubeFollowsIt) {
    Collections* tube = MakeTube({3});
    GameObject* slot = GameObject::Create("Slot");
    slot->transform()->position(Vector3(2, -1, 0));
    tube->Init(slot->transform());
    EXPECT_EQ(tube->transform()->position(), Vector3(2, -1, 0));
    // Moving the slot after Init shows that the tube keeps following it and did not just copy its
    // position once.
    slot->transform()->position(Vector3(-3, 4, 0));
    host_.Step();
    EXPECT_EQ(tube->transform()->position(), Vector3(-3, 4, 0));
}

// At rest the tube does not tick: it follows its slot in the frames after the slot moved.
TEST_F(TubeTest, AtRestTheTubeTicksOnlyWhileItsSlotMoves) {
    Collections* tube = MakeTube({3});
    GameObject* slot = GameObject::Create("Slot");
    tube->Init(slot->transform());
    // The first frame lets the newly placed tube settle and switch its tick off.
    host_.Step();
    EXPECT_FALSE(tube->tickEnabled());
    for (float x : {1.0f, 2.0f, 3.0f}) {
        slot->transform()->position(Vector3(x, 0, 0));
        // One step must do it all: the moved slot wakes the tube, the tube catches up and its tick
        // goes off again.
        host_.Step();
        EXPECT_EQ(tube->transform()->position(), Vector3(x, 0, 0));
        EXPECT_FALSE(tube->tickEnabled());
    }
    host_.Step(5);
    // With the slot still, the tube must not keep the engine busy, so the last of these frames
    // counts as idle.
    EXPECT_FALSE(host_.engine().lastFrameActive());
}

TEST_F(TubeTest, OnResetEmptiesEverything) {
    Collections* tube = MakeTube({6, 6, 6, 6});
    bool same = false;
    int total = 0;
    tube->Check(same, total, false);
    // Both orders are moved off their resting values, 4 for the glass and 2 for the liquid, so
    // that the reset has something to restore.
    tube->glass->sortingOrder(0);
    tube->liquid->sortingOrder(0);
    // Changed after the tube was built, so the layers can only show 0.3 if OnReset reads the
    // setting again.
    setting_->murkiness = 0.3f;
    tube->OnReset();
    auto* liquid = tube->GetComponentInChildren<LiquidRenderer>(true);
    EXPECT_EQ(tube->StackCount(), 0);
    EXPECT_FALSE(tube->done());
    EXPECT_FALSE(tube->cork->activeSelf());
    for (int i = 0; i < liquid->layerCount(); ++i) {
        EXPECT_FLOAT_EQ(liquid->layer(i).amount, 0.0f);
        EXPECT_FLOAT_EQ(liquid->layer(i).murkiness, 0.3f);
    }
    EXPECT_FLOAT_EQ(liquid->foamThickness(), 0.0f);
    EXPECT_FLOAT_EQ(liquid->level(), 0.0f);
    EXPECT_EQ(tube->glass->sortingOrder(), 4);
    EXPECT_EQ(tube->liquid->sortingOrder(), 2);
    EXPECT_FLOAT_EQ(tube->boxCollider->size().y, setting_->col_size[0]);
}

TEST_F(TubeTest, DeactiveHandsTheTubeToThePool) {
    const std::type_index key(typeid(Collections));
    // The pool is shared beyond this test, so tubes left in it are drained first; an empty handle
    // ends the loop. Otherwise the checks below could get an older tube.
    while (ObjectPool::Get<Collections>(key)) {
    }
    Collections* tube = MakeTube({2, 2});
    tube->Deactive();
    EXPECT_FALSE(tube->gameObject()->activeSelf());
    EXPECT_EQ(tube->StackCount(), 0);
    EXPECT_EQ(ObjectPool::Get<Collections>(key).Get(), tube);
    // The second Get finds nothing, so the tube was handed in exactly once; a double entry could
    // give one tube to two users.
    EXPECT_FALSE(ObjectPool::Get<Collections>(key));
}

}  // namespace
