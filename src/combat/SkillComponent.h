// SkillComponent: the skill slot; no skill behaviour is defined yet, so its steps do nothing.
#pragma once

#include "combat/BaseComponent.h"
#include "combat/ISkillComponent.h"
#include "combat/IUpdate.h"

namespace Game::Combat {

class SkillComponent : public BaseComponent, public ISkillComponent, public IUpdate {
  public:
    bool IsBusy() const override { return isBusy; }
    void CoolDownTime() override {}
    void UpdateComponent(float /*deltaTime*/) override {}

    float coolDown = 0.0f;

  private:
    bool isBusy = false;
};

}  // namespace Game::Combat
