// AI_IsIdleState: an exact class test on the current state.
#include "combat/AI_IsIdleState.h"

#include <stdexcept>

#include "combat/AnimationStates.h"
#include "combat/IActor.h"
#include "combat/IStateComponent.h"

namespace Game::Combat {

bool AI_IsIdleState::Decide(IActor* context) const {
    IStateComponent* states = context->StateComponent();
    if (!states) throw std::logic_error("AI_IsIdleState: the actor has no state component");
    return states->IsCurrentState<IdleState>();
}

}  // namespace Game::Combat
