// IBaseComponent: an ability component knows the actor it belongs to.
#pragma once

namespace Game::Combat {

class IActor;

class IBaseComponent {
  public:
    virtual ~IBaseComponent() = default;
    virtual void _actor(IActor* value) = 0;
    virtual IActor* _actor() const = 0;
};

}  // namespace Game::Combat
