// AI_IsIdleState: whether the actor's state machine is exactly in IdleState (StateDefault plays
// the same animation but does not count).
#pragma once

#include "combat/Decision.h"

namespace Game::Combat {

class AI_IsIdleState : public Decision {
  public:
    // An actor without a state component throws std::logic_error.
    bool Decide(IActor* context) const override;
};

}  // namespace Game::Combat
