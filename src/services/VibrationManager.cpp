// VibrationManager: one frame task per delayed vibration.
#include "services/VibrationManager.h"

#include "services/common/Vibration.h"

namespace Game::Common {

void VibrationManager::VibrationWithDelay(std::int64_t milliseconds, float timer) {
    StartTask(Delayed(milliseconds, timer));
}

FrameTask VibrationManager::Delayed(std::int64_t milliseconds, float timer) {
    co_await WaitForSeconds{timer};
    Vibration::Vibrate(milliseconds);
}

}  // namespace Game::Common
