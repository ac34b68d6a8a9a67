// Ray casts over the registered box colliders: each box answers for itself, Physics filters and
// picks the nearest.
#include "platform/engine/physics/Physics.h"

#include <algorithm>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/GameObject.h"

namespace {

bool Candidate(const BoxCollider* c, int layerMask) {
    return !c->isTrigger() && LayerMask(layerMask).Contains(c->gameObject()->layer());
}

}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    RaycastHit best;
    bool found = false;
    for (BoxCollider* c : BoxCollider::All()) {
        if (!Candidate(c, layerMask)) continue;
        RaycastHit h;
        if (!c->Raycast(ray, h, maxDistance)) continue;
        // All() is in creation order, so a strict comparison keeps the older of two equals.
        if (!found || h.distance < best.distance) {
            best = h;
            found = true;
        }
    }
    hit = found ? best : RaycastHit{};
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (BoxCollider* c : BoxCollider::All()) {
        if (!Candidate(c, layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}
