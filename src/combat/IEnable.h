// IEnable: the hook an actor calls on its components when it is enabled.
#pragma once

namespace Game::Combat {

class IActor;

class IEnable {
  public:
    virtual ~IEnable() = default;
    virtual void EnableComponent(IActor* actor) = 0;
};

}  // namespace Game::Combat
