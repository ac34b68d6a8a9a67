// BoxCollider2D: a rectangle in its object's local x-y plane (offset and size, turned and scaled
// with the object) that 2D overlap tests find.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class BoxCollider2D final : public Component {
  public:
    Vector2 offset() const { return offset_; }
    void offset(Vector2 o) { offset_ = o; }
    // Local size; a negative component counts as its absolute value.
    Vector2 size() const { return size_; }
    void size(Vector2 s) { size_ = s; }

    // The rectangle's corners in world x-y (z dropped): bottom-left, bottom-right, top-right,
    // top-left in local terms.
    std::array<Vector2, 4> WorldCorners() const;

    // The colliders that are enabled on active objects in the current engine, oldest first.
    static const std::vector<BoxCollider2D*>& All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector2 offset_;
    Vector2 size_ = Vector2::one();
};
