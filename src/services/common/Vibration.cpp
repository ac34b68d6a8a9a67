// Game::Common::Vibration: every call goes to the vibrator taken at first use.
#include "services/common/Vibration.h"

#include "platform/sdk/Haptics.h"

namespace Game::Common {

Haptics& Vibration::vibrator() {
    // The program installs its haptics once at start-up, so reading it on each call is taking it
    // once; preparing it again does nothing.
    Haptics& device = Haptics::Current();
    device.Prepare();
    return device;
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    vibrator().Vibrate(milliseconds);
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    vibrator().Vibrate(pattern, repeat);
}

void Vibration::Cancel() {
    vibrator().Cancel();
}

}  // namespace Game::Common
