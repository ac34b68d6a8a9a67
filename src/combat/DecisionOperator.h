// DecisionOperator: one entry of a decision group: a decision, how it combines, and whether its
// answer is inverted first.
#pragma once

#include <memory>
#include <utility>

#include "combat/Decision.h"
#include "combat/EDecisionOperator.h"

namespace Game::Combat {

class DecisionOperator {
  public:
    DecisionOperator(std::shared_ptr<const Combat::Decision> decision, ::EDecisionOperator op,
                     bool isNot)
        : _decision(std::move(decision)), _operator(op), _not(isNot) {}

    const std::shared_ptr<const Combat::Decision>& Decision() const { return _decision; }
    ::EDecisionOperator EDecisionOperator() const { return _operator; }
    bool IsNot() const { return _not; }

  private:
    std::shared_ptr<const Combat::Decision> _decision;
    ::EDecisionOperator _operator;
    bool _not;
};

}  // namespace Game::Combat
