// Clamping of an image's fill amount.
#include "platform/engine/Image.h"

void Image::fillAmount(float a) {
    fillAmount_ = Mathf::Clamp01(a);
}
