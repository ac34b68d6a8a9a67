// Screen: the size of the window or display in pixels, its safe area and density, read
// Unity-style (Screen::width()) from the current engine and set by the host or backend.
#pragma once

#include "platform/engine/base/Math.h"

class Screen {
  public:
    // Pixels; 1080 x 1920 until the host says otherwise.
    static int width();
    static int height();
    // Dots per inch; 0 when unknown (the default).
    static float dpi();
    // The part not covered by notches or rounded corners, in pixels with the origin at the
    // bottom left. The whole screen unless the host has set one.
    static Rect safeArea();

    // Host side. A size below 1 pixel throws std::invalid_argument. Setting the size keeps an
    // explicit safe area (the host sends a new one after a rotation).
    static void SetResolution(int width, int height);
    static void dpi(float value);
    // Rect{} (zero size) goes back to "the whole screen".
    static void safeArea(Rect area);
};
