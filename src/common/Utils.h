// Utils: ready-made FrameTasks that run an action after a delay, and a range test.
#pragma once

#include "platform/engine/base/Action.h"
#include "platform/engine/tasks/FrameTask.h"

namespace Game::Common {

// The tasks only get built here; the caller starts them (Component::StartTask). Each waits once
// (a delay of zero or less still waits until the next frame), then calls its action and ends.
// An empty action is a caller's mistake: the task throws std::invalid_argument when it gets to
// the call.
class Utils {
  public:
    // The one-second wait every delayCoroutineOneSecond shares.
    static inline const WaitForSeconds oneSecond{1.0f};

    // `delay` seconds of scaled game time.
    static FrameTask delayCoroutine(Action<> action, float delay);
    static FrameTask delayCoroutineOneSecond(Action<> action);
    // `delay` seconds of real time, whatever the time scale.
    static FrameTask delayCoroutineRealtime(Action<> action, float delay);
    // After this frame has been drawn.
    static FrameTask endFrameCoroutine(Action<> action);

    // Whether param lies between a and b, ends included, in either order; false with any NaN.
    static bool isBeetween(float param, float a, float b);
};

}  // namespace Game::Common
