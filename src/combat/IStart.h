// IStart: the hook an actor calls on its components once, before its first frame.
#pragma once

namespace Game::Combat {

class IActor;

class IStart {
  public:
    virtual ~IStart() = default;
    virtual void StartComponent(IActor* actor) = 0;
};

}  // namespace Game::Combat
