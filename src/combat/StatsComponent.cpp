// StatsComponent: setting stats, adding modifiers and ageing them frame by frame.
#include "combat/StatsComponent.h"

namespace Game::Combat {

// Keeps a separate Stats object per name, created on first use by either setter or modifier, and
// ages them all each frame.
void StatsComponent::SetStats(const std::string& name, float baseValue) {
    auto it = stats.find(name);
    if (it == stats.end()) {
        stats.emplace(name, Stats(baseValue));
    } else {
        // With base 10 and a +5 modifier, setting 20 reads 20; adding +3 then gives 28.
        it->second._BaseValue(baseValue);
    }
}

void StatsComponent::AddModifier(const std::string& name, float modifierValue, float duration) {
    auto it = stats.try_emplace(name, Stats(0.0f)).first;
    it->second.AddModifier(modifierValue, duration);
}

void StatsComponent::UpdateComponent(float deltaTime) {
    for (auto& [name, stat] : stats) stat.UpdateModifier(deltaTime);
}

}  // namespace Game::Combat
