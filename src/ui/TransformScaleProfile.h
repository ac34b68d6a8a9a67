// TransformScaleProfile: scales an object by aspect profile.
#pragma once

#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"
#include "ui/BaseCanvasProfile.h"

namespace Framework::UI {

// Sets the target's local scale to the profile's value, replacing the old scale instead of
// multiplying it; an unset target is skipped.
class TransformScaleProfileTransformProfile : public CanvasProfile {
  public:
    // Defaults to one, so a profile that sets no scale gives normal size, not zero.
    Vector3 localScale = Vector3::one();
};

class TransformScaleProfile : public BaseCanvasProfile<TransformScaleProfileTransformProfile> {
  public:
    using TransformProfile = TransformScaleProfileTransformProfile;

    Ref<Transform> m_transform;

    void OnApplyProfile(TransformProfile profile) override {
        if (m_transform) m_transform->localScale(profile.localScale);
    }
};

}  // namespace Framework::UI
