// StatsComponent: an actor's stats by name; its frame step counts the modifiers down.
#pragma once

#include <string>
#include <unordered_map>

#include "combat/BaseComponent.h"
#include "combat/IStatsComponent.h"
#include "combat/IUpdate.h"
#include "combat/Stats.h"

namespace Game::Combat {

class StatsComponent : public BaseComponent, public IStatsComponent, public IUpdate {
  public:
    // A new name gets a stat of that base; a known one has value and base reset to it.
    void SetStats(const std::string& name, float baseValue) override;
    // A new name first gets a stat of base 0.
    void AddModifier(const std::string& name, float modifierValue, float duration) override;
    void UpdateComponent(float deltaTime) override;

    std::unordered_map<std::string, Stats> stats;
};

}  // namespace Game::Combat
