// ITutorial: what the controller asks of the tutorial above it: the level's step targets, whether
// a tap is allowed, and the steps' progress. The game screen hands its tutorial out
// (IGameScreen::tutorial).
#pragma once

#include <vector>

#include "core/water/Collections.h"
#include "platform/engine/scene/Ref.h"

class GameObject;

namespace Colvane::Gameplay {

class ITutorial {
  public:
    virtual ~ITutorial() = default;

    // Registers the level's tubes as step targets; may reorder `targets` in place, and the
    // controller then keeps that order for the level.
    virtual void LoadTutorials(std::vector<Ref<Water::Collections>>& targets, int currentLevel) = 0;
    virtual void ShowTutorial() = 0;
    // True when the running step refuses a tap on `target` (none: a tap off the tubes).
    virtual bool CheckAction(const GameObject* target) const = 0;
    virtual void OffTutorials(bool increase) = 0;
    virtual void NextTutorial() = 0;
    virtual void TurnTutLv2(bool turn) = 0;
};

}  // namespace Colvane::Gameplay
