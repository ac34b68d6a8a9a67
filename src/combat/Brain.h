// Brain: an actor's behaviour rules as data: transitions for every state and transitions for
// particular states. Nothing evaluates a brain yet.
#pragma once

#include <utility>
#include <vector>

#include "combat/Transition.h"
#include "combat/TransitionByState.h"

namespace Game::Combat {

class Brain {
  public:
    Brain(std::vector<Transition> coreTransitions, std::vector<TransitionByState> localTransitions)
        : _coreTransitions(std::move(coreTransitions)),
          _localTransitions(std::move(localTransitions)) {}

    const std::vector<Transition>& CoreTransitions() const { return _coreTransitions; }
    const std::vector<TransitionByState>& Localtransitions() const { return _localTransitions; }

  private:
    std::vector<Transition> _coreTransitions;
    std::vector<TransitionByState> _localTransitions;
};

}  // namespace Game::Combat
