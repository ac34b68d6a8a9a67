// CameraPropertyOverrider: a camera fitted into the screen's safe area (or kept full screen),
// less the insets the safe-area controller hands over.
#pragma once

#include <optional>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class CameraPropertyOverrider : public Component {
  public:
    bool isSafeAreaCamera = true;
    bool useFullSize = true;

    // `offset`: left, top, right and bottom insets in pixels, as x, y, width and height.
    void UpdateCameraProperty(Rect offset);

  private:
    Camera* TakeCamera();
    Rect RectSize() const { return myCamera ? myCamera->rect() : Rect(0, 0, 1, 1); }
    Rect SafeSize() const;

    Ref<Camera> myCamera;
    // The viewport the scene gave the camera, read when the camera is first taken, so that
    // repeated updates do not compound.
    std::optional<Rect> authored_;
};
