// AI_IsDeadState: the decision that marks death as a side effect of asking.
#include "combat/AI_IsDeadState.h"

#include <stdexcept>

#include "combat/IActor.h"
#include "combat/IHealthComponent.h"

namespace Game::Combat {

bool AI_IsDeadState::Decide(IActor* context) const {
    if (context->IsDie()) return true;
    IHealthComponent* health = context->HealthComponent();
    if (!health) throw std::logic_error("AI_IsDeadState: the actor has no health component");
    const bool dead = health->CurrentHealth() <= 0.0f;
    context->IsDie(dead);
    return dead;
}

}  // namespace Game::Combat
