// Clamping of an image's fill amount.
#include "platform/engine/ui/Image.h"

void Image::fillAmount(float a) {
    fillAmount_ = Mathf::Clamp01(a);
}
