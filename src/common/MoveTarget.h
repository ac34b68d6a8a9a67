// Moves its object to the point that a click of the primary mouse button hits in the world.
#pragma once

#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/scene/Component.h"

class MoveTarget : public Component {
  public:
    LayerMask hitLayers;

  protected:
    void Update() override;
};
