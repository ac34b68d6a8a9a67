// MeshRenderer: a renderer of a solid body: an outline of `size` local units centred on its
// object, in its material's colour, at its sorting order. The shape tells the backend which
// outline: a plain box, a box with rounded corners, or a glass tube (open mouth with a rim,
// rounded bottom).
#pragma once

#include "platform/engine/render/Renderer.h"

class MeshRenderer : public Renderer {
  public:
    enum class Shape { Box, RoundedBox, Tube };

    Vector2 size() const { return size_; }
    void size(Vector2 s) { size_ = s; }
    Shape shape() const { return shape_; }
    void shape(Shape s) { shape_ = s; }

  private:
    Vector2 size_{1.0f, 1.0f};
    Shape shape_ = Shape::Box;
};
