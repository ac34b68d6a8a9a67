// HealthComponent: the two-step write that lets listeners see the raw value before the whole one.
#include "combat/HealthComponent.h"

#include <algorithm>
#include <cmath>

namespace Game::Combat {

void HealthComponent::CurrentHealth(float value) {
    _currentHealth = std::min(value, _maxHealth);
    onHealthChanged(this);
    _currentHealth = std::floor(_currentHealth);
    onHealthChanged(this);
}

void HealthComponent::MaxHealth(float value) {
    _maxHealth = std::floor(value);
}

}  // namespace Game::Combat
