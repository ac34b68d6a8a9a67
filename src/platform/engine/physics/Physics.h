// Physics: ray casts against the 3D box colliders of the current engine, filtered by a layer
// mask and a maximum length; trigger colliders are passed through.
#pragma once

#include <limits>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/Ray.h"

class BoxCollider;
class Transform;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;          // where the ray enters the box, in world space
    Vector3 normal;         // the world normal of the face it enters, unit length
    float distance = 0.0f;  // from the ray's origin to point

    // The collider's transform, or nullptr for an empty hit.
    Transform* transform() const;
};

class Physics {
  public:
    // Every layer but 2 ("Ignore Raycast").
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance of an enabled, non-trigger box collider on an active
    // object whose layer is in layerMask. Equal distances go to the collider made first.
    // A ray starting inside a box does not hit that box. Answers false and leaves hit empty
    // when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Every such hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
};
