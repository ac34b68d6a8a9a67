// Box overlap by the separating-axis test on the two outlines (each a parallelogram, so two edge
// directions apiece).
#include "platform/engine/physics/Physics2D.h"

#include <array>
#include <cmath>

#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/scene/GameObject.h"

namespace {

using Quad = std::array<Vector2, 4>;

// The corners go round the outline in order, starting at the bottom left before turning, because
// Overlap takes neighbouring entries as edges. A 4 by 2 box at the origin turned 90 degrees moves
// its corner (-2, -1) to (1, -2).
Quad QueryBox(Vector2 point, Vector2 size, float angle) {
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    const float c = std::cos(angle * Mathf::Deg2Rad);
    const float s = std::sin(angle * Mathf::Deg2Rad);
    const Vector2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Quad out;
    for (int i = 0; i < 4; ++i) {
        out[i] = Vector2(point.x + local[i].x * c - local[i].y * s,
                         point.y + local[i].x * s + local[i].y * c);
    }
    return out;
}

// True when the projections of a and b on axis leave a gap (or only touch).
bool Separated(const Quad& a, const Quad& b, Vector2 axis) {
    const float len = axis.magnitude();
    if (len < 1e-12f) return false;  // a collapsed edge gives no axis
    // With a unit axis the projections are world distances, so the touch tolerance means the same
    // for long and short edges.
    axis = axis / len;
    float aMin = Vector2::Dot(a[0], axis), aMax = aMin;
    float bMin = Vector2::Dot(b[0], axis), bMax = bMin;
    for (int i = 1; i < 4; ++i) {
        const float pa = Vector2::Dot(a[i], axis);
        const float pb = Vector2::Dot(b[i], axis);
        aMin = std::min(aMin, pa);
        aMax = std::max(aMax, pa);
        bMin = std::min(bMin, pb);
        bMax = std::max(bMax, pb);
    }
    // A cell spanning 0 to 1 beside a wall spanning 1 to 2 gives 1 - 1 = 0, which is within the
    // tolerance and counts as apart.
    return aMax - bMin <= Physics2D::kTouchTolerance || bMax - aMin <= Physics2D::kTouchTolerance;
}

// Opposite edges of a parallelogram are parallel, so the normals of the first two edges of each
// outline are the only axes to try. One axis with a gap settles the answer.
bool Overlap(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b}) {
        for (int e = 0; e < 2; ++e) {
            const Vector2 edge = (*q)[e + 1] - (*q)[e];
            if (Separated(a, b, Vector2(-edge.y, edge.x))) return false;
        }
    }
    return true;
}

// NaN makes the gap comparisons in Separated false, which would read as an overlap, so such
// outlines are sorted out beforehand.
bool Finite(const Quad& q) {
    for (const Vector2& p : q) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

// The walk both public queries share: it visits overlapping colliders in the order of All() until
// visit returns false. The layer test comes first because it spares the corner and axis work.
template <class Visit>
void ForEachOverlap(Vector2 point, Vector2 size, float angle, int layerMask, Visit&& visit) {
    const Quad query = QueryBox(point, size, angle);
    if (!Finite(query)) return;
    for (BoxCollider2D* c : BoxCollider2D::All()) {
        if (!LayerMask(layerMask).Contains(c->gameObject()->layer())) continue;
        const Quad box = c->WorldCorners();
        if (!Finite(box) || !Overlap(query, box)) continue;
        if (!visit(c)) return;
    }
}

}  // namespace

BoxCollider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
    BoxCollider2D* found = nullptr;
    ForEachOverlap(point, size, angle, layerMask, [&](BoxCollider2D* c) {
        found = c;
        // Stopping at the first match is what makes the answer the oldest collider.
        return false;
    });
    return found;
}

std::vector<BoxCollider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                     int layerMask) {
    std::vector<BoxCollider2D*> found;
    ForEachOverlap(point, size, angle, layerMask, [&](BoxCollider2D* c) {
        found.push_back(c);
        return true;
    });
    return found;
}
