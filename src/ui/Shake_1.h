// Shake_1: swings a UI element back and forth along one axis around where it starts, for as long
// as it exists, on scaled game time. It never rests at the start position again. Given a number
// of legs it is a short shake instead (a "no" on a button or a tube): after the last leg the
// element goes back to its start and the component removes itself.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/Tween.h"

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
    // 0: the endless swing. Otherwise the legs of a short shake.
    int legs = 0;
    // An object off the canvas, swung by its local position, when `rect` is unset.
    Ref<Transform> body;

    // A short shake of `element` (by its anchored position when it is a UI element, else by its
    // local position) on a new component of its own. A shake still running there ends first,
    // with the element back at its start, so repeated shakes never drift.
    static Shake_1* Shake(GameObject* element, bool alongX, float distance, float legDuration,
                          int legs);

    // Without an element set in the scene nothing swings.
    void Start() override;
    // The element stops where it is; it may outlive the component.
    void OnDestroy() override { leg_.Kill(); }

  private:
    void Leg(float startDelay);
    void Settle();
    bool HasElement() const { return rect || body; }

    Tween leg_;
    int done_ = 0;
};

}  // namespace Game::Common
