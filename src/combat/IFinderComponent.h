// IFinderComponent: the actor an actor is aiming at.
#pragma once

namespace Game::Combat {

class IActor;

class IFinderComponent {
  public:
    virtual ~IFinderComponent() = default;
    virtual IActor* Target() const = 0;
    virtual void Target(IActor* value) = 0;
};

}  // namespace Game::Combat
