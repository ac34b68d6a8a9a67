// Gestures as sequences of the host's input calls and frame steps.
#include "platform/engine/input/HostInput.h"

// Gestures feed raw events in and then step frames, because events only become visible state in a
// step's input phase.
void HostInput::Swipe(Host& host, Vector2 from, Vector2 to, int pointerId) {
    host.PointerDown(pointerId, from);
    host.Step();
    if (to != from) host.PointerMove(pointerId, to);
    host.PointerUp(pointerId, to);
    host.Step();
}

void HostInput::PressKey(Host& host, KeyCode key) {
    host.KeyDown(key);
    host.KeyUp(key);
    // The key-up is still queued after this step, since a frame takes one change per key.
    host.Step();
}

void HostInput::Cancel(Host& host, int pointerId) {
    Input::QueuePointerCancel(pointerId);
    host.Step();
}

void HostInput::Scroll(Host& host, float axis) {
    Input::QueueScroll(axis);
    host.Step();
}
