// CanvasScalerProfile: sets how the canvas scaler on its object matches the screen, by aspect
// profile.
#pragma once

#include "platform/engine/ui/CanvasScaler.h"
#include "ui/BaseCanvasProfile.h"

namespace Framework::UI {

class CanvasScalerProfileAspectProfile : public CanvasProfile {
  public:
    int screenMatchMode = 0;  // 0 match width or height, 1 expand, 2 shrink
    float match = 0.0f;
};

class CanvasScalerProfile : public BaseCanvasProfile<CanvasScalerProfileAspectProfile> {
  public:
    using AspectProfile = CanvasScalerProfileAspectProfile;

    CanvasScaler* canvasScaler = nullptr;

    // Without a canvas scaler on the object nothing changes.
    void OnApplyProfile(AspectProfile profile) override {
        canvasScaler = GetComponent<CanvasScaler>();
        if (!canvasScaler) return;
        canvasScaler->screenMatchMode(
            static_cast<CanvasScaler::ScreenMatchMode>(profile.screenMatchMode));
        canvasScaler->matchWidthOrHeight(profile.match);
    }
};

}  // namespace Framework::UI
