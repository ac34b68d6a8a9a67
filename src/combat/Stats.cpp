// Stats: modifier bookkeeping; the value is always summed in list order, so results repeat.
#include "combat/Stats.h"

#include <cstddef>

namespace Game::Combat {

void Stats::AddModifier(float value, float duration) {
    _modifiers.push_back({value, duration});
    UpdateValueAfterAddModifier();
}

void Stats::UpdateModifier(float deltaTime) {
    for (auto i = _modifiers.size(); i-- > 0;) {
        _modifiers[i]._duration -= deltaTime;
        if (_modifiers[i]._duration < 0.0f) {
            _modifiers.erase(_modifiers.begin() + static_cast<std::ptrdiff_t>(i));
            UpdateValueAfterAddModifier();
        }
    }
}

void Stats::UpdateValueAfterAddModifier() {
    _value = _baseValue;
    for (const Modifier& m : _modifiers) _value += m._value;
}

}  // namespace Game::Combat
