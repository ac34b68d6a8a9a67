// Stacking of the liquid's layers and the level surface of a tilted glass.
#include "platform/engine/render/LiquidRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/scene/Transform.h"

namespace {

// Keeps a stack of liquid layers and finds where the surface lies in a tilted, round-bottomed
// glass. Edits go to layers_, and ApplyLayers turns them into the drawn_ and level_ that drawing
// reads. The LiquidShape methods compare areas: Inside gives the glass as a convex polygon,
// AreaBelow measures the part under a line, and halving a range finds the line, fraction or tilt
// whose area matches. Their normals point to the world's up as seen from the glass.
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// Area of the part of a convex polygon on the side n . p <= d.
float AreaBelow(const std::vector<Vector2>& poly, Vector2 n, float d) {
    std::vector<Vector2> kept;
    // A line cuts a convex outline at two places at most, hence the two extra points.
    kept.reserve(poly.size() + 2);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        const float dp = Dot(n, p) - d, dq = Dot(n, q) - d;
        if (dp <= 0.0f) kept.push_back(p);
        // Adds the crossing where the edge changes side: with dp = -1 and dq = 3 it lies a quarter
        // of the way from p to q. A corner exactly on the line may be added twice, which adds no
        // area.
        if ((dp < 0.0f) != (dq < 0.0f) && dp != dq) kept.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    float a = 0.0f;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Vector2 p = kept[i], q = kept[(i + 1) % kept.size()];
        a += p.x * q.y - q.x * p.y;
    }
    // The absolute value makes the winding direction irrelevant; fewer than three kept points give
    // 0.
    return std::abs(a) * 0.5f;
}

// Thirty halvings narrow a range about a billion times, finer than a float's 24 bits can follow.
constexpr int kSearchSteps = 30;

}  // namespace

LiquidRenderer::LiquidRenderer() : layers_(kDefaultLayerCount) {}

void LiquidRenderer::layerCount(int count) {
    // Checked before the cast, which would turn a negative count into a huge size.
    if (count < 0)
        throw std::invalid_argument("LiquidRenderer: layer count " + std::to_string(count));
    layers_.resize(static_cast<std::size_t>(count));
}

LiquidLayer& LiquidRenderer::layer(int index) {
    // The const_cast is sound because this overload runs only on a non-const object; it shares the
    // bounds check below.
    return const_cast<LiquidLayer&>(std::as_const(*this).layer(index));
}

const LiquidLayer& LiquidRenderer::layer(int index) const {
    if (index < 0 || index >= layerCount())
        throw std::out_of_range("LiquidRenderer: layer " + std::to_string(index) + " of " +
                                std::to_string(layerCount()));
    return layers_[static_cast<std::size_t>(index)];
}

void LiquidRenderer::foamThickness(float t) {
    foamThickness_ = std::max(0.0f, t);
}

void LiquidRenderer::ApplyLayers() {
    drawn_.clear();
    float height = 0.0f;
    for (const LiquidLayer& l : layers_) {
        float amount = Mathf::Clamp01(l.amount);
        // Skipped layers leave no entry, so indices in drawn_ need not match those in layers_.
        // Amounts 0.5, 0 and 0.7 give two entries, 0 to 0.5 and 0.5 to 1, with the last cut at the
        // brim.
        if (amount <= 0.0f || height >= 1.0f) continue;
        float top = std::min(1.0f, height + amount);
        drawn_.push_back({l.color, Mathf::Clamp01(l.murkiness), height, top, l.symbol});
        height = top;
    }
    level_ = height;
}

Vector3 LiquidRenderer::LocalSurfaceNormal() const {
    return transform()->InverseTransformDirection(Vector3::up()).normalized();
}

float LiquidRenderer::SurfaceAngle() const {
    Vector3 n = LocalSurfaceNormal();
    // Negating x makes counter-clockwise positive: a normal of (-0.5, 0.866) gives 30.
    return std::atan2(-n.x, n.y) * Mathf::Rad2Deg;
}

Vector2 LiquidRenderer::PlaneNormal() const {
    const Vector3 n3 = LocalSurfaceNormal();
    const float len = std::sqrt(n3.x * n3.x + n3.y * n3.y);
    // Dropping z shortens the normal, so it is scaled back to length 1. When almost nothing is
    // left in the plane, the upright normal avoids dividing by nearly zero.
    return len > 1e-5f ? Vector2(n3.x / len, n3.y / len) : Vector2(0.0f, 1.0f);
}

std::vector<Vector2> LiquidShape::Inside() const {
    const float r = size.x * 0.5f;
    const float top = size.y * 0.5f + headroom;
    // The arc's centre sits one radius above the bottom. For size (2, 6) and headroom 1, the
    // radius is 1, the centre -2, the lowest point -3 and the rim 4.
    const float centre = -size.y * 0.5f + r;
    constexpr int kSteps = 20;
    std::vector<Vector2> out{{-r, top}};
    for (int i = 0; i <= kSteps; ++i) {
        const float a = Mathf::PI * (1.0f + static_cast<float>(i) / kSteps);
        out.emplace_back(r * std::cos(a), centre + r * std::sin(a));
    }
    out.emplace_back(r, top);
    return out;
}

float LiquidShape::SurfaceOffset(Vector2 n, float fraction) const {
    const float upright = size.y * (Mathf::Clamp01(fraction) - 0.5f);
    if (std::abs(n.x) < 1e-6f) return n.y > 0.0f ? upright : -upright;
    const std::vector<Vector2> inside = Inside();
    const float want = AreaBelow(inside, Vector2(0.0f, 1.0f), upright);
    // Between the outline's lowest and highest reach along n, the area below grows from nothing to
    // the whole, so halving the range closes in on the wanted area.
    float lo = 1e9f, hi = -1e9f;
    for (const Vector2& p : inside) {
        lo = std::min(lo, Dot(n, p));
        hi = std::max(hi, Dot(n, p));
    }
    if (fraction <= 0.0f) return lo;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = 0.5f * (lo + hi);
        (AreaBelow(inside, n, mid) < want ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

Vector2 LiquidShape::Lip(Vector2 n) const {
    const float top = size.y * 0.5f + headroom;
    const Vector2 left(-size.x * 0.5f, top), right(size.x * 0.5f, top);
    // The rim corner lower along the world's up, where liquid would run out first; a tie gives the
    // right one.
    return Dot(n, right) <= Dot(n, left) ? right : left;
}

float LiquidShape::Holds(Vector2 n) const {
    const std::vector<Vector2> inside = Inside();
    const float held = AreaBelow(inside, n, Dot(n, Lip(n)));
    const auto upright = [&](float f) {
        return AreaBelow(inside, Vector2(0.0f, 1.0f), size.y * (f - 0.5f));
    };
    // Headroom can let a tilted glass hold the full column, and then there is nothing to search
    // for.
    if (held >= upright(1.0f)) return 1.0f;
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = 0.5f * (lo + hi);
        (upright(mid) < held ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}

float LiquidShape::TiltHolding(float fraction) const {
    // Turned by a degrees (counter-clockwise positive), the world's up seen from the glass.
    const auto normal = [](float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        return Vector2(std::sin(a), std::cos(a));
    };
    const std::vector<Vector2> inside = Inside();
    // Compared as areas, so a full column still finds the tilt that brings it to the lip.
    const float want =
        AreaBelow(inside, Vector2(0.0f, 1.0f), size.y * (Mathf::Clamp01(fraction) - 0.5f));
    const auto held = [&](float degrees) {
        const Vector2 n = normal(degrees);
        return AreaBelow(inside, n, Dot(n, Lip(n)));
    };
    if (fraction > 1.0f || held(0.0f) <= want) return 0.0f;
    // Towards -90 the right lip sinks and the held area shrinks to nothing. The first try is -45;
    // if that still holds more than wanted, the next is -67.5.
    float lo = 0.0f, hi = -90.0f;  // lo still holds more than `fraction`
    if (fraction <= 0.0f) return hi;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = 0.5f * (lo + hi);
        (held(mid) > want ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
}
