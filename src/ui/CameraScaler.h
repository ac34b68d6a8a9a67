// CameraScaler: sets the main camera's orthographic size, once at creation, from a table of
// exact pixel sizes; a screen that is not in the table keeps the size set in the scene.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class CameraScaler : public Component {
  public:
    class CamScaler {
      public:
        Vector2 ScreenSizes;
        float orthographicSize = 0.0f;
        CamScaler(Vector2 screenSizes, float size)
            : ScreenSizes(screenSizes), orthographicSize(size) {}
    };

    // Default: every size of SupportScreenSize, each with size 25.
    std::vector<CamScaler> camScalers = DefaultScalers();

    void Awake() override { UpdateOrthographicSize(); }

    static std::vector<CamScaler> DefaultScalers();

  private:
    void UpdateOrthographicSize();
};
