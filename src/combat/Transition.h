// Transition: the state to go to when a decision answers yes, and the one for no; either may be
// unset. States are named by their class's type identity.
#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

#include "combat/Decision.h"

namespace Game::Combat {

using StateType = std::optional<std::type_index>;

// The type identity of state class T, for filling transitions.
template <class T>
StateType StateTypeOf() {
    return std::type_index(typeid(T));
}

class Transition {
  public:
    Transition(std::shared_ptr<const Combat::Decision> decision, StateType trueState,
               StateType falseState)
        : _decision(std::move(decision)), _trueState(trueState), _falseState(falseState) {}

    const std::shared_ptr<const Combat::Decision>& Decision() const { return _decision; }
    StateType TrueState() const { return _trueState; }
    StateType FalseState() const { return _falseState; }

  private:
    std::shared_ptr<const Combat::Decision> _decision;
    StateType _trueState;
    StateType _falseState;
};

}  // namespace Game::Combat
