// Box collider registry and the ray-box test, done in the box's local space so rotation, scale
// and parent chains (even shearing ones) come for free.
#include "platform/engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Transform.h"

namespace {

// Enabled colliders of one engine, kept in creation order so that ties break the same way
// every run.
struct BoxColliders : Engine::Subsystem {
    std::vector<BoxCollider*> items;
};

BoxColliders& Registry() {
    return Engine::Current().GetSubsystem<BoxColliders>();
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Axis(Vector3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}

}  // namespace

const std::vector<BoxCollider*>& BoxCollider::All() {
    return Registry().items;
}

void BoxCollider::OnEnable() {
    auto& items = Registry().items;
    auto at = std::lower_bound(
        items.begin(), items.end(), this,
        [](BoxCollider* a, BoxCollider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    items.insert(at, this);
}

void BoxCollider::OnDisable() {
    auto& items = Registry().items;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!(maxDistance >= 0.0f) || ray.direction.sqrMagnitude() == 0.0f) return false;
    const Transform* t = transform();
    // A box scaled flat to nothing (a hidden, zero-scaled object) cannot be hit.
    const Vector3 ax = t->TransformVector(Vector3::right());
    const Vector3 ay = t->TransformVector(Vector3::up());
    const Vector3 az = t->TransformVector(Vector3::forward());
    if (!(std::fabs(Vector3::Dot(Vector3::Cross(ax, ay), az)) > 1e-12f)) return false;
    // An affine map keeps the ray parameter, so distances found in local space hold in world
    // space for the unit world direction.
    const Vector3 o = t->InverseTransformPoint(ray.origin);
    const Vector3 d = t->InverseTransformVector(ray.direction);
    if (!Finite(o) || !Finite(d)) return false;
    const Vector3 half(std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f,
                       std::fabs(size_.z) * 0.5f);
    double tNear = -std::numeric_limits<double>::infinity();
    double tFar = std::numeric_limits<double>::infinity();
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        const double lo = Axis(center_, a) - Axis(half, a);
        const double hi = Axis(center_, a) + Axis(half, a);
        const double oa = Axis(o, a);
        const double da = Axis(d, a);
        if (std::fabs(da) < 1e-12) {
            if (oa < lo || oa > hi) return false;
            continue;
        }
        double t1 = (lo - oa) / da;
        double t2 = (hi - oa) / da;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            enterAxis = a;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (enterAxis < 0 || tNear < 0.0 || tNear > maxDistance) return false;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = static_cast<float>(tNear);
    hit.point = ray.GetPoint(hit.distance);
    // The face normal is perpendicular to the face's two edges in world space, which stays true
    // under non-uniform scale where transforming the local normal would not.
    const Vector3 axes[3] = {ax, ay, az};
    const Vector3 e1 = axes[(enterAxis + 1) % 3];
    const Vector3 e2 = axes[(enterAxis + 2) % 3];
    Vector3 n = Vector3::Cross(e1, e2).normalized();
    if (Vector3::Dot(n, ray.direction) > 0.0f) n = -n;
    hit.normal = n;
    return true;
}
