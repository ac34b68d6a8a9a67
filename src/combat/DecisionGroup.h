// DecisionGroup: decisions folded left to right with and, or and not; every decision is asked,
// since some mark the actor as they answer.
#pragma once

#include <utility>
#include <vector>

#include "combat/Decision.h"
#include "combat/DecisionOperator.h"

namespace Game::Combat {

// The result starts false, so the first entry is normally None; an And first always gives
// false. An empty group answers false.
class DecisionGroup : public Decision {
  public:
    explicit DecisionGroup(std::vector<DecisionOperator> decisionOperators = {})
        : _decisionOperators(std::move(decisionOperators)) {}

    // An entry without a decision throws std::logic_error.
    bool Decide(IActor* context) const override;

  private:
    std::vector<DecisionOperator> _decisionOperators;
};

}  // namespace Game::Combat
