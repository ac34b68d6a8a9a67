// The game's pictures, made in code: the backdrop behind the playfield, a rounded panel that
// buttons and badges slice, and the buttons' icons. Each is made once and shared.
#pragma once

#include <memory>

#include "platform/engine/render/Sprite.h"

namespace Content {

class ProceduralPictures {
  public:
    // A deep blue-violet gradient with a few soft, lighter rounds, for a world sprite.
    static std::shared_ptr<Sprite> Backdrop();
    // A white rounded rectangle, lighter at the top, with borders for Image::Type::Sliced.
    static std::shared_ptr<Sprite> Panel();
    // A white disc with a soft rim (badges, glows).
    static std::shared_ptr<Sprite> Disc();
    // White icons on transparent ground.
    static std::shared_ptr<Sprite> PlusIcon();
    static std::shared_ptr<Sprite> UndoIcon();
};

}  // namespace Content
