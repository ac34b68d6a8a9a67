// Switching the two looks of SwapSprite_2.
#include "ui/SwapSprite_2.h"

void SwapSprite_2::ChangeSprite(bool isOn) {
    // Off goes first when turning on and on goes first when turning off, so both are never shown.
    if (isOn) {
        if (objOff) objOff->SetActive(false);
        if (objOn) objOn->SetActive(true);
    } else {
        if (objOff) objOff->SetActive(true);
        if (objOn) objOn->SetActive(false);
    }
}
