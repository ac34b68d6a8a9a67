// PulseOverlay: a layer a platform shows over the game's drawing, on which it plays a picture's
// endless pulse itself (a page's element laid over its canvas, animated by the browser), so
// that the drawing stays as it is while only the pulse moves. The front end hands pulses over
// when nothing else moves and takes them back at the next frame that changes anything.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/base/Math.h"

struct OverlayPulse {
    // The picture as drawn: RGBA, not premultiplied, top row first, the tint applied.
    int pixelsWide = 0, pixelsHigh = 0;
    std::vector<std::uint8_t> rgba;
    // Where it lies at the scale the pulse starts from, in output pixels (origin top left).
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    // The point that stays put while it scales, as fractions of its width and height from its
    // top left.
    float pivotX = 0.5f, pivotY = 0.5f;
    // One loop: its length, how far into it the pulse is now, and the scale (against the start
    // scale) at evenly spaced times from its start to its end, straight lines between them.
    double period = 1.0;
    double phase = 0.0;
    std::vector<Vector2> scales;
};

class PulseOverlay {
  public:
    virtual ~PulseOverlay() = default;
    // Shows these pulses, and only these, from now on.
    virtual void Show(const std::vector<OverlayPulse>& pulses) = 0;
    // Shows nothing from now on.
    virtual void Hide() = 0;
};
