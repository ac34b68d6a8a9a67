// Stats: one stat's base value and the timed modifiers added to it.
#pragma once

#include <vector>

namespace Game::Combat {

struct Modifier {
    float _value = 0.0f;     // added to the stat while active
    float _duration = 0.0f;  // seconds left
};

class Stats {
  public:
    Stats() = default;
    explicit Stats(float baseValue) { _BaseValue(baseValue); }

    // The modified value (base plus active modifiers).
    float _BaseValue() const { return _value; }
    // Sets value and base; modifiers stay listed but count again only at the next recomputation.
    void _BaseValue(float value) {
        _value = value;
        _baseValue = value;
    }

    void AddModifier(float value, float duration);
    // Counts every modifier down, last first; one whose time has gone below zero is removed and
    // the value recomputed at once. A modifier at exactly zero lives one more frame.
    void UpdateModifier(float deltaTime);
    void UpdateValueAfterAddModifier();

  private:
    float _value = 0.0f;
    float _baseValue = 0.0f;

  public:
    std::vector<Modifier> _modifiers;
};

}  // namespace Game::Combat
