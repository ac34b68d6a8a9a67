// 2D box collider registry and its world outline.
#include "platform/engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Transform.h"

namespace {

// Colliders enter a per-engine list when enabled and leave it when disabled. The list stays sorted
// by instance ID, so its order does not depend on when each was enabled. Outlines are computed
// from the current transform on each call.
struct BoxColliders2D : Engine::Subsystem {
    std::vector<BoxCollider2D*> items;
};

BoxColliders2D& Registry() {
    return Engine::Current().GetSubsystem<BoxColliders2D>();
}

}  // namespace

const std::vector<BoxCollider2D*>& BoxCollider2D::All() {
    return Registry().items;
}

void BoxCollider2D::OnEnable() {
    auto& items = Registry().items;
    // The binary search relies on the list already being sorted by ID.
    auto at = std::lower_bound(
        items.begin(), items.end(), this,
        [](BoxCollider2D* a, BoxCollider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    items.insert(at, this);
}

void BoxCollider2D::OnDisable() {
    auto& items = Registry().items;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

// Local corners run counter-clockwise from the lower left; a mirroring scale reverses that in the
// world. World z is dropped, so a tilted box yields its projection onto the XY plane.
std::array<Vector2, 4> BoxCollider2D::WorldCorners() const {
    const float hx = std::fabs(size_.x) * 0.5f;
    const float hy = std::fabs(size_.y) * 0.5f;
    const Transform* t = transform();
    const Vector2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    std::array<Vector2, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vector3 w = t->TransformPoint(Vector3(offset_.x + local[i].x, offset_.y + local[i].y, 0));
        out[i] = Vector2(w.x, w.y);
    }
    return out;
}
