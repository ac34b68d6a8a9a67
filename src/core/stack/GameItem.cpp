// Colouring of a stack piece.
#include "core/stack/GameItem.h"

#include "core/stack/Collections.h"

namespace Colvane::Gameplay {

void GameItem::SetColor(int id, Color color) {
    colorId_ = id;
    _renderer->material().color(color);
}

}  // namespace Colvane::Gameplay
