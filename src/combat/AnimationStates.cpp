// AnimationStates: which animation each state plays, and whether it loops.
#include "combat/AnimationStates.h"

#include <stdexcept>

#include "combat/IAnimComponent.h"

namespace Game::Combat {

namespace {

// Starts one animation per state: OnEnter resolves the actor's animation component through AnimOf,
// asks it for the clip and hands that clip back to SetAnimation with a loop flag. The states hold
// no data of their own here, so context must be set before a state is entered. A state entered
// without a usable animation component throws before any clip is set.
IAnimComponent& AnimOf(IActor* actor) {
    // A null actor and an actor without the component both end in the same exception, so callers
    // can use the returned reference unchecked.
    IAnimComponent* anim = actor ? actor->AnimComponent() : nullptr;
    if (!anim) throw std::logic_error("animation state entered on an actor without animation");
    return *anim;
}

}  // namespace

void StateDefault::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Idle(), true);
}

// Same clip and loop flag as StateDefault, but a separate type, which matters to exact class tests
// such as AI_IsIdleState.
void IdleState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Idle(), true);
}

void MoveState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Run(), true);
}

void AtkState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Atk(), false);
}

void DieState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Die(), false);
}

void FallState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Fall(), false);
}

void OpenState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Open(), false);
}

void WinState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Win(), false);
}

void SwordIdleState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Idle(), true);
}

void SwordMoveState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Run(), true);
}

// Loops, unlike FallState, whose clip plays once.
void SwordFallState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Fall(), true);
}

void SwordAtkState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Atk(), false);
}

void SwordDieState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Die(), false);
}

void SwordOpenState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Open(), false);
}

void SwordWinState::OnEnter() {
    IAnimComponent& anim = AnimOf(context);
    anim.SetAnimation(anim.Sword_Win(), false);
}

}  // namespace Game::Combat
