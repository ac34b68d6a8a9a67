// Haptics: the device's vibrator as the game sees it. A phone or a browser fills it with the
// real motor; the desktop has none and only writes what it would do to the log.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Haptics {
  public:
    virtual ~Haptics() = default;

    // Obtains the vibrator; further calls do nothing.
    virtual void Prepare() = 0;
    // One vibration of the given length.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // Alternating off and on lengths in milliseconds; `repeat` is the index to loop back to, or
    // -1 to play once.
    virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
    // Stops a running vibration.
    virtual void Cancel() = 0;

    // The haptics the game uses, from the frame thread only. Until a program installs another
    // it is a LogHaptics.
    static Haptics& Current();
    // Installs `haptics` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<Haptics> SetCurrent(std::shared_ptr<Haptics> haptics);
};
