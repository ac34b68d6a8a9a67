// CanvasPropertyOverrider: a canvas below the safe-area controller, fitted into the safe area
// (less the insets) and sorted relative to the root canvas.
#pragma once

#include <cstdint>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class CanvasPropertyOverrider : public Component {
  public:
    bool isSafeCanvas = true;
    std::int32_t additionalSortingOrder = 0;

    // `offset`: left, top, right and bottom insets in pixels, as x, y, width and height.
    void UpdateCanvasProperty(int rootSortingOrder, Rect offset);
};
