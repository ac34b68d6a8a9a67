// The haptics the puzzle uses: prepared once when the controller comes to life, one short
// pulse when a lifted tube is put down. Preparing plugs in the program's haptics (a browser's
// navigator.vibrate, the desktop's log), unless a test plugged in a recorder first.
#pragma once

#include <utility>

#include "core/IHaptics.h"
#include "platform/engine/base/Action.h"

class Vibration {
  public:
    static constexpr int kPeekMilliseconds = 100;

    // Plugs in the program's haptics (UseHaptics) when no device is plugged in yet, on every
    // platform, so the pulses of the real game reach the phone's motor, the browser's
    // navigator.vibrate or the desktop's log. Further calls do nothing.
    static void Init();
    static bool prepared() { return prepared_; }
    // One pulse of kPeekMilliseconds on the plugged-in device; nothing without one.
    static void VibratePeek();
    // The device that pulses reach; an empty action unplugs it.
    static void SetDevice(Action<int> pulse) { device_ = std::move(pulse); }
    // Plugs in the program's haptics (Haptics::Current() at each pulse, prepared first): a
    // phone's vibrator, or the desktop's log-only stand-in.
    static void UseHaptics();
    // This service as the puzzle's haptics, for the scene to register (IHaptics::Register).
    static Colvane::Gameplay::IHaptics& Haptics();

  private:
    static inline bool prepared_ = false;
    static inline Action<int> device_;
};
