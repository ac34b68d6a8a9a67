// Shake_1: swings a UI element back and forth along one axis around where it starts, for as long
// as it exists, on scaled game time. It never rests at the start position again.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/RectTransform.h"

namespace Game::Common {

class Shake_1 : public Component {
  public:
    Ref<RectTransform> rect;
    bool moveX = false;
    float distance = 300.0f;
    float duration = 2.0f;
    float delay = 0.5f;
    // Direction of the next leg: towards +distance when true.
    bool increase = false;
    Vector2 firstPos;

    // Without an element set in the scene nothing swings.
    void Start() override;
    // The element stops where it is; it may outlive the component.
    void OnDestroy() override { leg_.Kill(); }

  private:
    void Leg(float startDelay);

    Tween leg_;
};

}  // namespace Game::Common
