// IDisable: the hook an actor calls on its components when it is disabled.
#pragma once

namespace Game::Combat {

class IActor;

class IDisable {
  public:
    virtual ~IDisable() = default;
    virtual void DisableComponent(IActor* actor) = 0;
};

}  // namespace Game::Combat
