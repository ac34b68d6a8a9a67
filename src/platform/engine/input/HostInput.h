// HostInput: gestures for tests and `brimly sim` on top of the Host's raw input calls (Host
// has Tap itself): a swipe, a key press, a cancel and a wheel turn.
#pragma once

#include "platform/engine/input/Host.h"
#include "platform/engine/input/Input.h"

class HostInput {
  public:
    // Down at `from`, one frame, up at `to`, one frame.
    static void Swipe(Host& host, Vector2 from, Vector2 to, int pointerId = 0);
    // A key press (down, then up in the next frame), stepping one frame: GetKeyDown(key) held
    // in the frame just run.
    static void PressKey(Host& host, KeyCode key);
    // Each queues its event and steps one frame.
    static void Cancel(Host& host, int pointerId);
    static void Scroll(Host& host, float axis);
};
