// The haptics the puzzle uses: prepared once when the controller comes to life, one short
// pulse when a lifted tube is put down. Off a phone there is no vibrator and a pulse does
// nothing unless a device is plugged in (the phone backend, or a test that records pulses).
#pragma once

#include <utility>

#include "core/IHaptics.h"
#include "platform/engine/base/Action.h"

class Vibration {
  public:
    static constexpr int kPeekMilliseconds = 100;

    // Further calls do nothing.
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
