// The scale rules of a canvas scaler.
#include "platform/engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Canvas.h"

// Keeps the scale settings and turns them into one pixels-per-unit number. The setters here store
// their value, limited to a usable range where it has one, before calling Refit, so the layout
// pass on the object's Canvas runs with the new value.
void CanvasScaler::Refit() {
    if (Canvas* c = GetComponent<Canvas>()) c->UpdateLayout();
}

void CanvasScaler::uiScaleMode(ScaleMode m) {
    uiScaleMode_ = m;
    Refit();
}

void CanvasScaler::scaleFactor(float s) {
    scaleFactor_ = std::max(0.01f, s);
    Refit();
}

void CanvasScaler::referenceResolution(Vector2 r) {
    referenceResolution_ = {std::max(1e-5f, r.x), std::max(1e-5f, r.y)};
    Refit();
}

void CanvasScaler::screenMatchMode(ScreenMatchMode m) {
    screenMatchMode_ = m;
    Refit();
}

void CanvasScaler::matchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    Refit();
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // The logarithms and ratios below need positive sides, so an empty screen area scales by 1.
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
            // Reference 800x600, screen 1600x600, match 0.5: ratios 2 and 1 have logs 1 and 0,
            // giving 2^0.5, about 1.41.
            return std::exp2(Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), match_));
    }
}
