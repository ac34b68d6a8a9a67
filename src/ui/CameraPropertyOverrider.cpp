// Viewports from the safe area. The insets are pixels and the viewport fractions of the
// screen, so the insets are turned into fractions before they narrow the viewport.
#include "ui/CameraPropertyOverrider.h"

#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"

namespace {

// `area` (fractions of the screen) less the pixel insets.
Rect Inset(Rect area, Rect offset) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return Rect(area.x + offset.x / w, area.y + offset.height / h,
                area.width - (offset.x + offset.width) / w,
                area.height - (offset.y + offset.height) / h);
}

}  // namespace

Camera* CameraPropertyOverrider::TakeCamera() {
    if (!myCamera) {
        myCamera = GetComponent<Camera>();
        if (myCamera) authored_ = myCamera->rect();
    }
    return myCamera.Get();
}

Rect CameraPropertyOverrider::SafeSize() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    const Rect s = Screen::safeArea();
    const Rect safe(s.x / w, s.y / h, s.width / w, s.height / h);
    if (useFullSize) return safe;
    // The camera's own viewport, placed inside the safe area.
    const Rect r = authored_.value_or(RectSize());
    return Rect(safe.x + r.x * safe.width, safe.y + r.y * safe.height, r.width * safe.width,
                r.height * safe.height);
}

void CameraPropertyOverrider::UpdateCameraProperty(Rect offset) {
    Camera* camera = TakeCamera();
    if (!camera) return;
    if (!isSafeAreaCamera && useFullSize) {
        camera->rect(Inset(Rect(0, 0, 1, 1), offset));
    } else {
        camera->rect(Inset(SafeSize(), offset));
    }
}
