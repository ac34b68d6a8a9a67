// IStatusComponent: the slot for an actor's status effects (nothing is defined yet).
#pragma once

namespace Game::Combat {

class IStatusComponent {
  public:
    virtual ~IStatusComponent() = default;
};

}  // namespace Game::Combat
