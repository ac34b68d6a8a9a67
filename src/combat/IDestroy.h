// IDestroy: the hook an actor calls on its components when it is destroyed.
#pragma once

namespace Game::Combat {

class IActor;

class IDestroy {
  public:
    virtual ~IDestroy() = default;
    virtual void DestroyComponent(IActor* actor) = 0;
};

}  // namespace Game::Combat
