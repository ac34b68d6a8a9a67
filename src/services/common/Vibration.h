// Game::Common::Vibration: the common foundation's own thin wrapper over the system vibrator,
// the one VibrationManager plays through. The vibrator is the program's Haptics, prepared on
// first use.
#pragma once

#include <cstdint>
#include <vector>

class Haptics;

namespace Game::Common {

class Vibration {
  public:
    static void Vibrate(std::int64_t milliseconds);
    // `pattern` and `repeat` go to the vibrator unchanged.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static void Cancel();
    static bool HasVibrator() { return true; }

  private:
    static Haptics& vibrator();
};

}  // namespace Game::Common
