// IHaptics: the vibrator as the tubes and the controller see it. The haptics service above
// registers itself; with none registered, preparing and pulsing do nothing, as off a phone.
#pragma once

namespace Colvane::Gameplay {

class IHaptics {
  public:
    virtual ~IHaptics() = default;

    // Prepares the device once; further calls do nothing.
    virtual void Init() = 0;
    // One short pulse.
    virtual void VibratePeek() = 0;

    // What the puzzle calls: the registered service, or nothing.
    static void Prepare();
    static void Peek();
    // `haptics` lives for the whole run (a service's static adapter); null unregisters.
    static void Register(IHaptics* haptics);
    static IHaptics* Registered();
};

}  // namespace Colvane::Gameplay
