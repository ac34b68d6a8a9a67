// IStatsComponent: named stats with timed modifiers.
#pragma once

#include <string>

namespace Game::Combat {

class IStatsComponent {
  public:
    virtual ~IStatsComponent() = default;
    virtual void SetStats(const std::string& name, float baseValue) = 0;
    virtual void AddModifier(const std::string& name, float modifierValue, float duration) = 0;
};

}  // namespace Game::Combat
