// VibrationManager: vibrations that start after a delay of game time, so a stopped game holds
// them back. Offered to any component; the puzzle asks nothing of it.
#pragma once

#include <cstdint>

#include "common/SingletonDontDestroy.h"
#include "platform/engine/tasks/FrameTask.h"

namespace Game::Common {

class VibrationManager : public SingletonDontDestroy<VibrationManager> {
  public:
    // Waits `timer` seconds of scaled game time on this component, then vibrates for
    // `milliseconds` through Game::Common::Vibration. Calls never replace one another.
    void VibrationWithDelay(std::int64_t milliseconds, float timer);

  private:
    FrameTask Delayed(std::int64_t milliseconds, float timer);
};

}  // namespace Game::Common
