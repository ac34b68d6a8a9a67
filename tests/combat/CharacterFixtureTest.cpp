// Tests of the character fixture: the actor wires its state and animation components, enters
// StateDefault before its first frame, and relays animation completions until it is destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Actor.h"
#include "combat/AnimationStates.h"
#include "combat/IAnimComponent.h"
#include "combat/IBaseComponent.h"
#include "combat/IStateComponent.h"
#include "content/CharacterFixture.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Runs a whole character through real engine frames and checks how its parts act on each other.
// Each test gets a fresh engine and character, changes state through the state component, and
// reads the effect back from the skeleton animator, the bones or a recorded list of completions.
// The state machine does not exist until the first frame has run, so every test that changes state
// steps one frame first.
constexpr double kStep = 1.0 / 60.0;

class CharacterFixtureTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    SkeletonAnimator* Animator() const {
        return actor->transform()->gameObject()->GetComponent<SkeletonAnimator>();
    }
    // Records every completion that reaches the animation component's listener.
    void RecordCompletions() {
        // A null entry is recorded as "(none)" instead of being dereferenced, so an unexpected
        // completion shows up as a failed comparison and not as a crash.
        actor->AnimComponent()->OnComplete([this](IActor* who, IAnimComponent::Entry entry) {
            completions.push_back({who, entry ? entry->animationName() : "(none)"});
        });
    }

    struct Completion {
        IActor* actor;
        std::string animation;
    };

    // Declared before the actor so that it is constructed before Create runs and destroyed after
    // the members below it.
    Engine engine;
    Actor* actor = CharacterFixture::Create();
    std::vector<Completion> completions;
};

TEST_F(CharacterFixtureTest, StateComponentKnowsItsActorAtCreation) {
    // The owner is read through a different interface from the one StateComponent() returns, so
    // the cast must succeed before base is used.
    auto* base = dynamic_cast<IBaseComponent*>(actor->StateComponent());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->_actor(), actor);
    EXPECT_EQ(actor->StateComponent()->Machine(), nullptr);  // built at the start step
    EXPECT_NE(actor->HealthComponent(), nullptr);
    EXPECT_NE(actor->MovementComponent(), nullptr);
    EXPECT_NE(actor->InputComponent(), nullptr);
    EXPECT_NE(actor->StatsComponent(), nullptr);
    EXPECT_NE(actor->StatusComponent(), nullptr);
    EXPECT_NE(actor->SkillComponent(), nullptr);
    EXPECT_NE(actor->FinderComponent(), nullptr);
    EXPECT_EQ(actor->IBrainComponent(), nullptr);
}

TEST_F(CharacterFixtureTest, EntersStateDefaultPlayingIdleLoopBeforeItsFirstFrame) {
    Frames(1);
    StateMachine<IActor>* machine = actor->StateComponent()->Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->IsCurrentState<StateDefault>());
    // The same conversion to float on both sides makes exact equality hold after a single tick.
    EXPECT_EQ(machine->elapsedTimeInState, static_cast<float>(kStep));  // then one tick
    auto entry = Animator()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "Idle");
    EXPECT_TRUE(entry->loop());
}

TEST_F(CharacterFixtureTest, AttackPlaysOnceAndItsCompletionReachesOnComplete) {
    Frames(1);
    RecordCompletions();
    actor->StateComponent()->ChangeState<AtkState>();
    // Read without another frame in between: the change of state must start its animation at once.
    auto entry = Animator()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animationName(), "Atk");
    EXPECT_FALSE(entry->loop());
    // 23 frames are about 0.383 s, just short of the attack's 0.4 s; the 24th frame reaches it.
    Frames(23);
    EXPECT_TRUE(completions.empty());
    Frames(1);  // 0.4 s
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].actor, actor);
    EXPECT_EQ(completions[0].animation, "Atk");
    // A further second shows that an animation that does not loop reports its completion once
    // only.
    Frames(60);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(CharacterFixtureTest, NoCompletionArrivesAfterTheActorIsDestroyed) {
    Frames(1);
    RecordCompletions();
    actor->StateComponent()->ChangeState<AtkState>();
    // Fetched now because Animator() goes through the actor, which is about to be destroyed.
    SkeletonAnimator* animator = Animator();
    int animatorCompletions = 0;
    // This listener bypasses the actor. Its count proves that the attack did finish, so an empty
    // completions list means the relay stopped and not that nothing happened.
    animator->AddCompleteListener(
        [&animatorCompletions](SkeletonAnimator::EntryPtr) { ++animatorCompletions; });
    Destroy(actor);
    Frames(60);
    EXPECT_EQ(animatorCompletions, 1);  // the skeleton still played the attack to its end
    EXPECT_TRUE(completions.empty());
}

TEST_F(CharacterFixtureTest, DestroyingTheWholeCharacterIsQuiet) {
    Frames(1);
    RecordCompletions();
    actor->StateComponent()->ChangeState<AtkState>();
    // Capturing starts after the setup, so the check covers errors logged by the destruction and
    // the frames that follow it.
    Debug::Capture capture(true);
    Destroy(actor->transform()->gameObject());
    Frames(60);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(capture.errors().empty());
}

TEST_F(CharacterFixtureTest, BonesFollowTheAnimation) {
    Frames(1);
    actor->StateComponent()->ChangeState<AtkState>();
    Transform* arm = actor->transform()->Find("body")->Find("arm");
    ASSERT_NE(arm, nullptr);
    Frames(12);  // 0.2 s: the arm is up
    EXPECT_NEAR(arm->localEulerAngles().z, 90.0f, 1e-3);
    EXPECT_NEAR(arm->localPosition().x, 0.3f, 1e-6);
    Frames(12);
    EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 1e-3);
    // The arm's parent is the body, so both bones of the chain must have a renderer with a sprite.
    for (Transform* bone : {arm, arm->parent()}) {
        auto* renderer = bone->gameObject()->GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_NE(renderer->sprite(), nullptr);
    }
}

}  // namespace
}  // namespace Game::Combat
