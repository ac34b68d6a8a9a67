// Tests of StateComponent on the fixture character: the registered states, the lock, change
// notifications with the actor, and use before the machine exists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "combat/Actor.h"
#include "combat/AnimationStates.h"
#include "combat/StateComponent.h"
#include "content/CharacterFixture.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Checks which animation states the fixture character registers, what they play and when the
// component accepts a change. The state machine comes into being during the first engine step, so
// tests on this fixture call Frames(1) before they use it. Changes go in through the
// StateComponent, while Playing reads track 0 of the SkeletonAnimator directly, so a state is
// judged by its effect and not by its own report. Engine comes before actor because the character
// is created inside it.
class StateComponentTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    StateComponent* States() const {
        return dynamic_cast<StateComponent*>(actor->StateComponent());
    }
    std::string Playing() const {
        auto e = actor->transform()->gameObject()->GetComponent<SkeletonAnimator>()->GetCurrent(0);
        return e ? e->animationName() + (e->loop() ? " loop" : " once") : "(none)";
    }

    Engine engine;
    Actor* actor = CharacterFixture::Create();
};

TEST_F(StateComponentTest, RegistersEveryAnimationState) {
    Frames(1);
    StateMachine<IActor>* m = States()->Machine();
    EXPECT_TRUE(m->HasState<StateDefault>());
    EXPECT_TRUE(m->HasState<IdleState>());
    EXPECT_TRUE(m->HasState<DieState>());
    EXPECT_TRUE(m->HasState<MoveState>());
    EXPECT_TRUE(m->HasState<WinState>());
    EXPECT_TRUE(m->HasState<OpenState>());
    EXPECT_TRUE(m->HasState<FallState>());
    EXPECT_TRUE(m->HasState<AtkState>());
    EXPECT_TRUE(m->HasState<SwordIdleState>());
    EXPECT_TRUE(m->HasState<SwordDieState>());
    EXPECT_TRUE(m->HasState<SwordMoveState>());
    EXPECT_TRUE(m->HasState<SwordWinState>());
    EXPECT_TRUE(m->HasState<SwordOpenState>());
    EXPECT_TRUE(m->HasState<SwordFallState>());
    EXPECT_TRUE(m->HasState<SwordAtkState>());
}

// The first text comes from the state the machine starts in, before any change is asked for. Die
// is the one animation here that does not loop.
TEST_F(StateComponentTest, StatesPlayTheirAnimations) {
    Frames(1);
    EXPECT_EQ(Playing(), "Idle loop");
    States()->ChangeState<MoveState>();
    EXPECT_EQ(Playing(), "Run loop");
    States()->ChangeState<DieState>();
    EXPECT_EQ(Playing(), "Die once");
    States()->ChangeState<IdleState>();
    EXPECT_EQ(Playing(), "Idle loop");
}

// Entering a state and starting its animation are separate outcomes: the change goes through,
// while the animation of the former state keeps running. Code that reads the current state can't
// infer from it what is on track 0.
TEST_F(StateComponentTest, StateWithAnUnsetNameStartsNothingAndSaysSo) {
    Frames(1);
    Debug::Capture capture(true);
    States()->ChangeState<SwordFallState>();  // the fixture leaves Sword_Fall empty
    EXPECT_TRUE(States()->IsCurrentState<SwordFallState>());
    EXPECT_EQ(Playing(), "Idle loop");
    EXPECT_EQ(capture.errors().size(), 1u);
}

// While locked, a change returns null instead of throwing, and frames add no time, so the exact
// comparison with the earlier value holds. After unlocking, the change resets the time to zero and
// two frames bring it to 2/60.
TEST_F(StateComponentTest, LockedComponentRefusesChangesAndTicks) {
    Frames(1);
    StateComponent* sc = States();
    sc->Lock(true);
    EXPECT_TRUE(sc->IsLocked());
    const float before = sc->Machine()->elapsedTimeInState;
    EXPECT_EQ(sc->ChangeState<IdleState>(), nullptr);
    EXPECT_TRUE(sc->IsCurrentState<StateDefault>());
    Frames(3);
    EXPECT_EQ(sc->Machine()->elapsedTimeInState, before);
    sc->Lock(false);
    EXPECT_NE(sc->ChangeState<IdleState>(), nullptr);
    EXPECT_TRUE(sc->IsCurrentState<IdleState>());
    Frames(2);
    EXPECT_FLOAT_EQ(sc->Machine()->elapsedTimeInState, 2.0f / 60.0f);
}

TEST_F(StateComponentTest, ExactClassOnly) {
    Frames(1);
    EXPECT_FALSE(States()->IsCurrentState<IdleState>());  // StateDefault plays Idle too
    EXPECT_TRUE(States()->IsCurrentState<StateDefault>());
}

// Entering MoveState again counts as a change, and so does going back on the machine itself, which
// bypasses the component; hence three calls. After DestroyComponent a change is still accepted,
// but the listener hears nothing.
TEST_F(StateComponentTest, TellsTheActorAfterEveryChangeUntilDestroyed) {
    Frames(1);
    std::vector<IActor*> told;
    States()->OnStateChanged([&told](IActor* a) { told.push_back(a); });
    States()->ChangeState<MoveState>();
    States()->ChangeState<MoveState>();
    States()->Machine()->BackToPreviousState();
    EXPECT_EQ(told, (std::vector<IActor*>{actor, actor, actor}));
    States()->DestroyComponent(actor);
    States()->ChangeState<IdleState>();
    EXPECT_EQ(told.size(), 3u);
}

// The lock is looked at before the machine: an unlocked component without a machine throws on a
// change, while a locked one returns null.
TEST(StateComponentBeforeStart, ForwardingNeedsTheMachine) {
    Engine engine;
    Actor* actor = CharacterFixture::Create();
    auto* sc = dynamic_cast<StateComponent*>(actor->StateComponent());
    sc->UpdateComponent(0.1f);  // no machine yet: nothing happens
    EXPECT_THROW(sc->ChangeState<IdleState>(), std::logic_error);
    EXPECT_THROW(sc->IsCurrentState<IdleState>(), std::logic_error);
    sc->Lock(true);
    EXPECT_EQ(sc->ChangeState<IdleState>(), nullptr);
}

}  // namespace
}  // namespace Game::Combat
