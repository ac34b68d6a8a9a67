// ISkillComponent: an actor's skill slot with a busy flag and a cool-down hook.
#pragma once

namespace Game::Combat {

class ISkillComponent {
  public:
    virtual ~ISkillComponent() = default;
    virtual bool IsBusy() const = 0;
    virtual void CoolDownTime() = 0;
};

}  // namespace Game::Combat
