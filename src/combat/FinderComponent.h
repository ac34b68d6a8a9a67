// FinderComponent: remembers a target actor; it reads as missing once that actor is destroyed.
#pragma once

#include "combat/BaseComponent.h"
#include "combat/IFinderComponent.h"
#include "combat/InterfaceRef.h"

namespace Game::Combat {

class FinderComponent : public BaseComponent, public IFinderComponent {
  public:
    IActor* Target() const override { return target.Get(); }
    void Target(IActor* value) override { target = value; }

  private:
    InterfaceRef<IActor> target;
};

}  // namespace Game::Combat
