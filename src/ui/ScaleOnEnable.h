// ScaleOnEnable: a short bouncy pop-in each time its object appears, on scaled game time.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/tween/Tween.h"

class ScaleOnEnable : public Component {
  public:
    static constexpr float kStartScale = 0.7f;
    static constexpr float kEndScale = 1.0f;
    static constexpr float kDuration = 0.35f;

    void OnEnable() override;

  private:
    // A re-enable before the pop-in ends starts it over instead of racing it.
    Tween tween_;
};
