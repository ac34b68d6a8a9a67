// A screen-space touch area over the playfield: turns the UI's pointer events into press, hold
// and release notifications, and each frame into a drag distance and a zoom amount.
#pragma once

#include "platform/engine/base/Action.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/EventSystem.h"

class FixedTouchField : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Between presses the field does not tick: these then read what a tick would have set.
    Vector2 TouchDist() const { return Pressed ? TouchDist_ : Vector2(); }
    Vector2 LastTouchDist() const { return LastTouchDist_; }
    float TouchZoom() const;

    // Where the press that pointerDown reports went down (its own pointer's position, whatever
    // other fingers rest on the screen); kept until the next press.
    Vector2 PressPosition() const { return PressPosition_; }

    Event<> pointerDown;
    Event<> pointerUp;
    Event<> pointerHold;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

  protected:
    void Start() override;
    void Update() override;

    Vector2 PointerOld;
    int PointerId = 0;
    bool Pressed = false;

  private:
    Vector2 TouchDist_;
    Vector2 LastTouchDist_;
    float TouchZoom_ = 0.0f;
    Vector2 PressPosition_;
};
