// BoxCollider: a box in its object's local space (centre and size, turned and scaled with the
// object and its parents) that ray casts can hit; a trigger box is passed through by them.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/physics/Ray.h"
#include "platform/engine/scene/Component.h"

struct RaycastHit;

class BoxCollider final : public Component {
  public:
    Vector3 center() const { return center_; }
    void center(Vector3 c) { center_ = c; }
    // Local size; a negative component counts as its absolute value.
    Vector3 size() const { return size_; }
    void size(Vector3 s) { size_ = s; }
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool t) { isTrigger_ = t; }

    // Casts against this box alone, ignoring layers, the trigger flag and the enabled switch.
    // A ray that starts inside the box does not hit it (it never crosses the surface inward).
    // Fills hit and answers true when the box is hit within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The colliders that are enabled on active objects in the current engine, oldest first.
    static const std::vector<BoxCollider*>& All();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
    bool isTrigger_ = false;
};
