// Scene set-up the engine and tween benchmarks share, so both measure the same mix of tweens.
#pragma once

#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

// Starts the i-th tween of an endless mix on `t`: a yoyo move, a scale, a rotation and a plain
// value (through `value`), in turn.
inline void StartMixedTween(int i, Transform* t, float* value) {
    TweenEngine& tweens = TweenEngine::Instance();
    switch (i % 4) {
        case 0:
            tweens.LocalMove(t, Vector3(1, 2, 3), 0.5f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            tweens.Scale(t, 1.2f, 0.5f).SetLoops(-1);
            break;
        case 2:
            tweens.LocalRotate(t, Vector3(0, 0, 60), 0.25f).SetLoops(-1);
            break;
        default:
            tweens
                .To(
                    t, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 1.0f)
                .SetLoops(-1);
    }
}
