// The process-wide haptics and its default.
#include "platform/sdk/Haptics.h"

#include "platform/sdk/CurrentSlot.h"
#include "platform/sdk/LogHaptics.h"

using HapticsSlot = CurrentSlot<Haptics, LogHaptics>;

// Current and SetCurrent go through the same slot, so what SetCurrent installs is what Current
// returns from then on.
Haptics& Haptics::Current() {
    return HapticsSlot::Get();
}

std::shared_ptr<Haptics> Haptics::SetCurrent(std::shared_ptr<Haptics> haptics) {
    return HapticsSlot::Set(std::move(haptics));
}
