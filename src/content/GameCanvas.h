// The game scene's canvas: scaled from a 1080 x 1920 reference with aspect profiles, fitted
// into the safe area, holding the touch field, the screens, the tutorial and the popups, and
// the game screen component with every object it shows assigned.
#pragma once

class FixedTouchField;
class SpriteRenderer;

namespace Content {

struct GameCanvas {
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    FixedTouchField* touchField = nullptr;

    // `background`: the backdrop the game screen changes.
    static GameCanvas Build(SpriteRenderer* background);
};

}  // namespace Content
