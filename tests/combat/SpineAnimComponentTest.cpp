// Tests of SpineAnimComponent: starting animations on track 0, the listener slots, flipping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "combat/Actor.h"
#include "combat/SpineAnimComponent.h"
#include "content/CharacterFixture.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Runs a SpineAnimComponent inside a real engine and checks what its listeners hear, what sits on
// track 0 and how the object is mirrored. The constructor steps one frame before looking up the
// component, so tests on this fixture begin with Idle already playing. A test then fills a
// listener slot, calls SetAnimation and lets Frames pass time in steps of 1/60 second. The engine
// is declared before the actor because members are built in that order and the actor is created
// inside a living engine.
class SpineAnimTest : public ::testing::Test {
  protected:
    SpineAnimTest() {
        engine.Step(1.0 / 60.0);
        anim = dynamic_cast<SpineAnimComponent*>(actor->AnimComponent());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }

    Engine engine;
    Actor* actor = CharacterFixture::Create();
    SpineAnimComponent* anim = nullptr;
};

// The handler is set after the fixture's first frame, so the one recorded start belongs to Run.
// Thirty more frames of the looping entry must not report another.
TEST_F(SpineAnimTest, SetAnimationPlaysOnTrackZeroAndTellsOnStartOnce) {
    std::vector<std::pair<IActor*, IAnimComponent::Entry>> started;
    anim->OnStart([&started](IActor* a, IAnimComponent::Entry e) { started.emplace_back(a, e); });
    IAnimComponent::Entry entry = anim->SetAnimation("Run", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(anim->Anim()->GetCurrent(0), entry);
    EXPECT_EQ(entry->trackIndex(), 0);
    EXPECT_TRUE(entry->loop());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, actor);
    EXPECT_EQ(started[0].second, entry);
    Frames(30);
    EXPECT_EQ(started.size(), 1u);
}

// Twelve frames are 0.2 seconds, enough to pass the hit event. A wrong actor would put a question
// mark in front of the text, so one comparison covers actor, animation and event name.
TEST_F(SpineAnimTest, EventsReachOnEventWithTheActor) {
    std::vector<std::string> events;
    anim->OnEvent([&](IActor* a, IAnimComponent::Entry e, const SkeletonEvent& ev) {
        events.push_back((a == actor ? "" : "? ") + e->animationName() + ":" + ev.name);
    });
    anim->SetAnimation(anim->Atk(), false);
    Frames(12);
    EXPECT_EQ(events, std::vector<std::string>{"Atk:hit"});
    EXPECT_EQ(anim->EventAtk(), "hit");
}

// RemoveAnim cuts the relay but leaves the handlers in their slots: after ListenAnim the same two
// lambdas are called again without being set anew.
TEST_F(SpineAnimTest, RemoveAnimStopsTheRelay) {
    int completions = 0;
    int events = 0;
    anim->OnComplete([&](IActor*, IAnimComponent::Entry) { ++completions; });
    anim->OnEvent([&](IActor*, IAnimComponent::Entry, const SkeletonEvent&) { ++events; });
    anim->RemoveAnim();
    anim->SetAnimation("Atk", false);
    Frames(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(events, 0);
    anim->ListenAnim();
    anim->SetAnimation("Atk", false);
    Frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events, 1);
}

TEST_F(SpineAnimTest, UnknownNameStartsNothingAndLogsOneLine) {
    // Starts as a non-null entry, so a null can come only from the handler: a failed start still
    // calls OnStart, with a null entry.
    IAnimComponent::Entry seen = std::make_shared<TrackEntry>();
    anim->OnStart([&seen](IActor*, IAnimComponent::Entry e) { seen = e; });
    Debug::Capture capture(true);
    EXPECT_EQ(anim->SetAnimation("Fly", true), nullptr);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(anim->Anim()->GetCurrent(0)->animationName(), "Idle");
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find("\"Fly\""), std::string::npos);
}

TEST_F(SpineAnimTest, ListenerSlotsHoldOneHandler) {
    int first = 0;
    int second = 0;
    anim->OnComplete([&](IActor*, IAnimComponent::Entry) { ++first; });
    anim->OnComplete([&](IActor*, IAnimComponent::Entry) { ++second; });
    anim->SetAnimation("Atk", false);
    Frames(24);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SpineAnimTest, NamesAreSettings) {
    anim->Sword_Win2("Victory2");
    anim->Die2("Down");
    EXPECT_EQ(anim->Sword_Win2(), "Victory2");
    EXPECT_EQ(anim->Die2(), "Down");
    EXPECT_EQ(anim->Win(), "");
    EXPECT_EQ(anim->Idle(), "Idle");
}

struct FlipCase {
    Vector3 before;
    float direction;
    Vector3 after;
};

class FlipXTest : public ::testing::TestWithParam<FlipCase> {
  protected:
    Engine engine;
};

// The size of x is kept and its sign becomes the opposite of the direction's, however large the
// direction is: x = 2 with 0.5 gives -2, and x = -2 with -3 gives 2. A direction of 0 leaves x
// alone.
TEST_P(FlipXTest, SignOfHorizontalScaleOpposesDirection) {
    auto* a = GameObject::Create("c")->AddComponent<SpineAnimComponent>();
    a->transform()->localScale(GetParam().before);
    a->FlipX(GetParam().direction);
    const Vector3 s = a->transform()->localScale();
    EXPECT_EQ(s.x, GetParam().after.x);
    EXPECT_EQ(s.y, GetParam().after.y);
    EXPECT_EQ(s.z, GetParam().after.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlipXTest,
                         ::testing::Values(FlipCase{{-2, 1, 1}, -3, {2, 1, 1}},
                                           FlipCase{{2, 1, 1}, 0.5f, {-2, 1, 1}},
                                           FlipCase{{-2, 1, 1}, 0, {-2, 1, 1}},
                                           FlipCase{{2, 3, 4}, -1, {2, 3, 4}},
                                           FlipCase{{-2, 3, 4}, 7, {-2, 3, 4}}));

TEST(SpineAnimWithoutAnimator, SetAnimationIsACallersError) {
    Engine engine;
    auto* a = GameObject::Create("c")->AddComponent<SpineAnimComponent>();
    EXPECT_THROW(a->SetAnimation("Idle", true), std::logic_error);
    EXPECT_NO_THROW(a->RemoveAnim());
}

}  // namespace
}  // namespace Game::Combat
