// AnimationStates: the actor's states, each starting one animation of the actor's animation
// component when entered; they do nothing while current or when left.
#pragma once

#include "combat/IActor.h"
#include "combat/State.h"

namespace Game::Combat {

class StateDefault : public State<IActor> {
  public:
    void OnEnter() override;  // Idle, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class IdleState : public State<IActor> {
  public:
    void OnEnter() override;  // Idle, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class MoveState : public State<IActor> {
  public:
    void OnEnter() override;  // Run, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class AtkState : public State<IActor> {
  public:
    void OnEnter() override;  // Atk, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class DieState : public State<IActor> {
  public:
    void OnEnter() override;  // Die, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class FallState : public State<IActor> {
  public:
    void OnEnter() override;  // Fall, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class OpenState : public State<IActor> {
  public:
    void OnEnter() override;  // Open, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class WinState : public State<IActor> {
  public:
    void OnEnter() override;  // Win, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordIdleState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Idle, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordMoveState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Run, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordFallState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Fall, looping
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordAtkState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Atk, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordDieState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Die, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordOpenState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Open, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

class SwordWinState : public State<IActor> {
  public:
    void OnEnter() override;  // Sword_Win, once
    void OnUpdate(float /*dt*/) override {}
    void OnExit() override {}
};

}  // namespace Game::Combat
