// The scale rules of a canvas scaler.
#include "platform/engine/CanvasScaler.h"

#include <algorithm>
#include <cmath>

// Keeps the scaler's settings within usable ranges and turns a screen size into one scale: the
// fixed factor in constant-size mode, otherwise one taken from the width and height ratios.
void CanvasScaler::scaleFactor(float s) {
    scaleFactor_ = std::max(0.01f, s);
}

void CanvasScaler::referenceResolution(Vector2 r) {
    referenceResolution_ = {std::max(1e-5f, r.x), std::max(1e-5f, r.y)};
}

void CanvasScaler::matchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    float rw = screenSize.x / referenceResolution_.x;
    float rh = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default:
            // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5
            // blend 1 and -1 to 0, giving scale 1, not 1.25.
            return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), match_));
    }
}
