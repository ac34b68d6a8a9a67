// AI_IsDeadState: whether an actor is dead; the first time its health is found at 0 or below, it
// is marked dead, and the mark stays.
#pragma once

#include "combat/Decision.h"

namespace Game::Combat {

class AI_IsDeadState : public Decision {
  public:
    // An actor without health throws std::logic_error (unless already marked dead).
    bool Decide(IActor* context) const override;
};

}  // namespace Game::Combat
