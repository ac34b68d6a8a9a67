// A coloured piece of the item-stack tube: a mesh whose material shows its colour, and the tube
// that holds it.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Colvane::Gameplay {

class Collections;

class GameItem : public Component {
  public:
    Ref<MeshRenderer> _renderer;

    Collections* CurrentCollection() const { return currentCollection_.Get(); }
    void CurrentCollection(Collections* tube) { currentCollection_ = tube; }
    int colorId() const { return colorId_; }

    void SetColor(int id, Color color);

  private:
    Ref<Collections> currentCollection_;
    int colorId_ = -1;
};

}  // namespace Colvane::Gameplay
