// IInputComponent: where an actor's movement input would be announced.
#pragma once

#include "platform/engine/base/Action.h"
#include "platform/engine/base/Math.h"

namespace Game::Combat {

class IInputComponent {
  public:
    virtual ~IInputComponent() = default;
    virtual void add_OnMove(const Action<Vector3>& handler) = 0;
    virtual void remove_OnMove(const Action<Vector3>& handler) = 0;
};

}  // namespace Game::Combat
