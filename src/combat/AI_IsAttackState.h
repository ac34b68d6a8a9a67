// AI_IsAttackState: asks the same as AI_IsDeadState, marking the actor dead the same way.
#pragma once

#include "combat/Decision.h"

namespace Game::Combat {

class AI_IsAttackState : public Decision {
  public:
    bool Decide(IActor* context) const override;
};

}  // namespace Game::Combat
