// Physics2D: overlap tests of a box against the 2D box colliders of the current engine, what grid
// path finding uses to find walls.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/physics/LayerMask.h"

class BoxCollider2D;

class Physics2D {
  public:
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"
    static constexpr int AllLayers = ~0;
    // Shapes closer than this to touching do not count as overlapping, so boxes that share an
    // edge (a grid cell beside a wall) stay apart despite float rounding.
    static constexpr float kTouchTolerance = 1e-5f;

    // A box of `size` centred on `point`, turned `angle` degrees counter-clockwise, against every
    // enabled collider on an active object whose layer is in layerMask. Boxes overlap when their
    // intersection has an area: touching edges and corners do not count. Colliders on turned or
    // scaled objects are tested by their true outline. Answers the overlapping collider made
    // first, or nullptr.
    static BoxCollider2D* OverlapBox(Vector2 point, Vector2 size, float angle = 0.0f,
                                     int layerMask = DefaultRaycastLayers);
    // Every overlapping collider, oldest first.
    static std::vector<BoxCollider2D*> OverlapBoxAll(Vector2 point, Vector2 size,
                                                     float angle = 0.0f,
                                                     int layerMask = DefaultRaycastLayers);
};
