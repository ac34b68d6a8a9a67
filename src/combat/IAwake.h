// IAwake: the hook an actor calls on its components at its own creation.
#pragma once

namespace Game::Combat {

class IActor;

class IAwake {
  public:
    virtual ~IAwake() = default;
    virtual void AwakeComponent(IActor* actor) = 0;
};

}  // namespace Game::Combat
