// The game's pictures other than icons, made in code: the backdrops behind the playfield, a
// rounded panel that buttons, cards and badges slice, its soft shadow, a disc, the tutorial's
// pointing hand, the loading bar and the title's tubes. Each is made once and shared.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Sprite.h"

namespace Brimly::Content {

class ProceduralPictures {
  public:
    // World sprites of 8.1 x 4.8 units: soft gradients with a few lighter rounds, each in its
    // own colours (dusk violet, lagoon teal, plum). At kBackdropScale they cover the view of a
    // camera of size 8 from a tall phone to a 16:9 window; a portrait screen shows the middle.
    static const std::vector<std::shared_ptr<Sprite>>& Backdrops();
    static std::shared_ptr<Sprite> Backdrop() { return Backdrops().front(); }
    // A power of two keeps the corners exact, so the backend draws the picture as one
    // rectangle rather than two triangles that may sample a texel apart.
    static constexpr float kBackdropScale = 4.0f;
    // The sprites' size in world units at scale 1.
    static constexpr float kBackdropWidth = 8.1f;
    static constexpr float kBackdropHeight = 4.8f;
    // A white rounded rectangle, lighter at the top, with borders for Image::Type::Sliced.
    static std::shared_ptr<Sprite> Panel();
    // A blurred dark rounded rectangle to lay under a panel, sliced like it; its blur reaches
    // kShadowSpread pixels (in the sprite) beyond the panel's edge.
    static std::shared_ptr<Sprite> Shadow();
    static constexpr float kShadowSpread = 28.0f;
    // A white disc with a smooth rim (badges, glows).
    static std::shared_ptr<Sprite> Disc();
    // A soft white glow that fades to nothing at its rim.
    static std::shared_ptr<Sprite> Glow();
    // A gloved hand pointing down, its fingertip at the middle of the bottom edge.
    static std::shared_ptr<Sprite> Hand();
    // A capsule for the loading bar, wide as it is drawn (the fill cuts it, so it is not sliced).
    static std::shared_ptr<Sprite> Bar();
    // Three glass tubes with liquid, for the title.
    static std::shared_ptr<Sprite> TitleTubes();
};

}  // namespace Brimly::Content
