// IHealthComponent: an actor's current and maximum health, with a change notification.
#pragma once

#include "platform/engine/base/Action.h"

namespace Game::Combat {

class IHealthComponent {
  public:
    virtual ~IHealthComponent() = default;
    virtual float CurrentHealth() const = 0;
    virtual void CurrentHealth(float value) = 0;
    virtual float MaxHealth() const = 0;
    virtual void MaxHealth(float value) = 0;
    virtual float Percent() const = 0;
    virtual Action<IHealthComponent*> OnHealthChanged() const = 0;
    virtual void OnHealthChanged(Action<IHealthComponent*> handler) = 0;
};

}  // namespace Game::Combat
