// Haptics preparation and the short pulse.
#include "services/Vibration.h"

#include "platform/sdk/Haptics.h"

void Vibration::Init() {
    if (prepared_) return;
    prepared_ = true;
    // The program's haptics, unless a device was plugged in before (a test's recorder). The
    // vibrator itself is obtained at the first pulse, so a run that never pulses says nothing.
    if (!device_) UseHaptics();
}

void Vibration::VibratePeek() {
    device_(kPeekMilliseconds);
}

void Vibration::UseHaptics() {
    // Inside Vibration the bare name Haptics means the static method, so the device class needs
    // its leading `::` here.
    SetDevice([](int milliseconds) {
        ::Haptics& device = ::Haptics::Current();
        device.Prepare();
        device.Vibrate(milliseconds);
    });
}

namespace {
class VibrationHaptics : public Colvane::Gameplay::IHaptics {
  public:
    void Init() override { Vibration::Init(); }
    void VibratePeek() override { Vibration::VibratePeek(); }
};
}  // namespace

Colvane::Gameplay::IHaptics& Vibration::Haptics() {
    // Built on the first call and kept until the program ends, so a registered reference stays
    // valid.
    static VibrationHaptics haptics;
    return haptics;
}
