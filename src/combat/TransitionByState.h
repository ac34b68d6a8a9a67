// TransitionByState: transitions that apply only while a given state is current.
#pragma once

#include <utility>
#include <vector>

#include "combat/Transition.h"

namespace Game::Combat {

class TransitionByState {
  public:
    TransitionByState(Combat::StateType state, std::vector<Transition> transitions)
        : _state(state), _transitions(std::move(transitions)) {}

    Combat::StateType StateType() const { return _state; }
    const std::vector<Transition>& Transitions() const { return _transitions; }

  private:
    Combat::StateType _state;
    std::vector<Transition> _transitions;
};

}  // namespace Game::Combat
