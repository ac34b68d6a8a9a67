// The pop-in of ScaleOnEnable.
#include "ui/ScaleOnEnable.h"

#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

// Kills the previous tween first, so it cannot overwrite the 0.7 start scale, then bounces up to
// 1.0.
void ScaleOnEnable::OnEnable() {
    tween_.Kill();
    transform()->localScale(Vector3(kStartScale, kStartScale, kStartScale));
    tween_ =
        TweenEngine::Instance().Scale(transform(), kEndScale, kDuration).SetEase(Ease::OutBounce);
}
