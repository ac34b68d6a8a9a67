// RectTransformProfile: places a UI element by aspect profile.
#pragma once

#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Ref.h"
#include "ui/BaseCanvasProfile.h"

namespace Framework::UI {

// Each profile holds a local position, and applying one writes it to the referenced element,
// setting neither size nor anchors.
class RectTransformProfileProfile : public CanvasProfile {
  public:
    Vector3 localPos;
};

class RectTransformProfile : public BaseCanvasProfile<RectTransformProfileProfile> {
  public:
    using Profile = RectTransformProfileProfile;

    // Never looked up on the object here, unlike CanvasScalerProfile's scaler; while unset,
    // applying a profile moves nothing.
    Ref<RectTransform> myRectTransform;

    void OnApplyProfile(Profile profile) override {
        if (myRectTransform) myRectTransform->localPosition(profile.localPos);
    }
};

}  // namespace Framework::UI
