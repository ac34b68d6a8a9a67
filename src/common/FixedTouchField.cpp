// Pointer notifications and per-frame drag and zoom of the touch area.
#include "common/FixedTouchField.h"

#include "platform/engine/input/Input.h"

// Only a press has per-frame work; at rest the values follow from the input of the frame.
void FixedTouchField::Start() {
    TouchZoom_ = 0.0f;
    LastTouchDist_ = Vector2();
    if (!Pressed) tickEnabled(false);
}

float FixedTouchField::TouchZoom() const {
    return Pressed ? TouchZoom_ : Input::GetAxis("Mouse ScrollWheel") * 100.0f;
}

void FixedTouchField::OnPointerDown(PointerEventData& eventData) {
    // Listeners run before the press is recorded: they see the state from before it, apart
    // from where this press is.
    PressPosition_ = eventData.position;
    pointerDown.Invoke();
    if (!Pressed) {
        TouchDist_ = Vector2();
        TouchZoom_ = TouchZoom();
    }
    Pressed = true;
    tickEnabled(true);
    PointerId = eventData.pointerId;
    PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(PointerEventData&) {
    pointerUp.Invoke();
    // Any finger's release ends the press, even with others still down.
    Pressed = false;
}

void FixedTouchField::Update() {
    if (!Pressed) {
        tickEnabled(false);
        return;
    }
    pointerHold.Invoke();
    const int touches = Input::touchCount();
    if (PointerId == 0 && touches > 0) {
        const Vector2 p = Input::GetTouch(PointerId).position;
        TouchDist_ = p - PointerOld;
        PointerOld = p;
        TouchZoom_ = 0.0f;
        LastTouchDist_ = TouchDist_;
    } else if (PointerId >= 1 && PointerId < touches) {
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        const float before =
            ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
        const float now = (a.position - b.position).magnitude();
        TouchZoom_ = now - before;
    } else {
        const Vector3 m = Input::mousePosition();
        const Vector2 p(m.x, m.y);
        TouchDist_ = p - PointerOld;
        PointerOld = p;
        TouchZoom_ = 0.0f;
        LastTouchDist_ = TouchDist_;
    }
}
