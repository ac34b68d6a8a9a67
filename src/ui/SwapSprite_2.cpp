// Switching the two looks of SwapSprite_2.
#include "ui/SwapSprite_2.h"

void SwapSprite_2::ChangeSprite(bool isOn) {
    // The "off" look is switched first either way: turning on, both are hidden for a moment;
    // turning off, both are shown for a moment (objOff's OnEnable sees objOn still active).
    // Nothing is drawn in between, so the player sees only one.
    if (isOn) {
        if (objOff) objOff->SetActive(false);
        if (objOn) objOn->SetActive(true);
    } else {
        if (objOff) objOff->SetActive(true);
        if (objOn) objOn->SetActive(false);
    }
}
