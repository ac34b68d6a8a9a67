// HealthComponent: health capped by the maximum, kept in whole numbers, notifying on every write.
#pragma once

#include <utility>

#include "combat/BaseComponent.h"
#include "combat/IHealthComponent.h"

namespace Game::Combat {

class HealthComponent : public BaseComponent, public IHealthComponent {
  public:
    float CurrentHealth() const override { return _currentHealth; }
    // Caps at the maximum and notifies, then rounds down and notifies again; no lower bound.
    void CurrentHealth(float value) override;
    float MaxHealth() const override { return _maxHealth; }
    // Rounds down; leaves the current health alone and does not notify.
    void MaxHealth(float value) override;
    // 1 is full.
    float Percent() const override { return _currentHealth / _maxHealth; }
    Action<IHealthComponent*> OnHealthChanged() const override { return onHealthChanged; }
    void OnHealthChanged(Action<IHealthComponent*> handler) override {
        onHealthChanged = std::move(handler);
    }

  private:
    float _currentHealth = 0.0f;
    float _maxHealth = 0.0f;
    Action<IHealthComponent*> onHealthChanged;
};

}  // namespace Game::Combat
