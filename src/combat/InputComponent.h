// InputComponent: holds the movement notification; no input source raises it yet.
#pragma once

#include "combat/BaseComponent.h"
#include "combat/ConcurrentEvent.h"
#include "combat/IInputComponent.h"
#include "combat/IUpdate.h"

namespace Game::Combat {

class InputComponent : public BaseComponent, public IInputComponent, public IUpdate {
  public:
    void add_OnMove(const Action<Vector3>& handler) override { OnMove.Add(handler); }
    void remove_OnMove(const Action<Vector3>& handler) override { OnMove.Remove(handler); }
    void UpdateComponent(float /*deltaTime*/) override {}

  private:
    ConcurrentEvent<Vector3> OnMove;
};

}  // namespace Game::Combat
