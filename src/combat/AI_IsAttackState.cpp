// AI_IsAttackState: one test with AI_IsDeadState, so the two can never drift apart.
#include "combat/AI_IsAttackState.h"

#include "combat/AI_IsDeadState.h"

namespace Game::Combat {

bool AI_IsAttackState::Decide(IActor* context) const {
    return AI_IsDeadState().Decide(context);
}

}  // namespace Game::Combat
