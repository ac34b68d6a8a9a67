// HostInput: gestures for tests and `brimly sim` on top of the Host's raw input calls: a tap
// (press, one frame, release, one frame), a key press, a cancel and a wheel turn.
#pragma once

#include "platform/engine/Host.h"
#include "platform/engine/Input.h"

class HostInput {
  public:
    // Down at `position`, one frame, up at the same place, one frame: the click has been
    // dispatched when it returns.
    static void Tap(Host& host, Vector2 position, int pointerId = 0);
    // Down at `from`, one frame, up at `to`, one frame.
    static void Swipe(Host& host, Vector2 from, Vector2 to, int pointerId = 0);
    // A key press (down, then up in the next frame), stepping one frame: GetKeyDown(key) held
    // in the frame just run.
    static void PressKey(Host& host, KeyCode key);
    // Each queues its event and steps one frame.
    static void Cancel(Host& host, int pointerId);
    static void Scroll(Host& host, float axis);
};
