// MeshRenderer: a renderer of a solid body (a tube's glass): a rectangle of `size` local units
// centred on its object, in its material's colour, at its sorting order.
#pragma once

#include "platform/engine/render/Renderer.h"

class MeshRenderer : public Renderer {
  public:
    Vector2 size() const { return size_; }
    void size(Vector2 s) { size_ = s; }

  private:
    Vector2 size_{1.0f, 1.0f};
};
