// The window's H key: asks the hint for the board as it stands, lifts the pour's source as a
// tap would and pulses its target, so the player sees which two tubes to tap.
#pragma once

#include "core/Hint.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/tween/Tween.h"

namespace Colvane::Gameplay {

namespace Water {
class Collections;
}

class HintKey : public Component {
  public:
    // The target grows by this much and back, once.
    static constexpr float kPulseScale = 1.15f;
    static constexpr float kPulseTime = 0.3f;
    // The answer's `why` while a pour is under way or a tube moves.
    static inline const char* const kNotAtRest = "a pour is under way";

    // What the H key does. While a pour is under way or a tube moves, nothing happens and the
    // answer says so; a found pour lifts its source (through the controller, so the tutorial
    // and the rules judge it as a tap) and pulses its target.
    HintAnswer Show();

  protected:
    // The key is read in a hook of the input phase rather than every frame's update, so a
    // board at rest lets the window idle.
    void Awake() override;
    void OnDestroy() override;

  private:
    void Pulse(Water::Collections* tube);

    Tween pulse_;
    float phase_ = 0;
    int keyHook_ = 0;
};

}  // namespace Colvane::Gameplay
