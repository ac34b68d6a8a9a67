// The game scene's canvas: scaled from a 1080 x 1920 reference with aspect profiles, fitted
// into the safe area, holding the touch field, the screens, the tutorial and the popups, and
// the game screen component with every object it shows assigned.
#pragma once

#include <vector>

#include "platform/engine/scene/Ref.h"

class FixedTouchField;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;

namespace Brimly::Content {

struct GameCanvas {
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    FixedTouchField* touchField = nullptr;
    // What the board keeps clear of: the level label and the gear above it, the button row
    // (buttons and captions) below it.
    std::vector<Ref<RectTransform>> above, below;
    // The win effects: confetti from the top, sparkles on the board, bubbles from the bottom.
    std::vector<Ref<ParticleSystem>> winEffects;

    // `background`: the backdrop the game screen changes.
    static GameCanvas Build(SpriteRenderer* background);
};

}  // namespace Brimly::Content
