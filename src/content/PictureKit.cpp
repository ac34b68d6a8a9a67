// The shape distances are the usual closed forms; the polygon one follows the winding of its
// edges to tell inside from outside.
#include "content/PictureKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "content/PaintCache.h"

namespace Brimly::Content::PictureKit {

// Takes the distance from the pixel centre, in pixels: -0.5 or less gives 1, an edge through the
// centre 0.5, and 0.5 or more gives 0. Shapes worked out in other units must be scaled to pixels
// first, or their edges blur or turn jagged.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float CircleDistance(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius) {
    // Measured from the box shrunk by `radius`; taking `radius` off at the end grows it back with
    // round corners. With half sizes 40 and 9 and radius 9, the centre gives qx = -31, qy = 0 and
    // so -9.
    const float qx = std::abs(x) - halfW + radius, qy = std::abs(y) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float TurnedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH,
                        float radius, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = x - cx, dy = y - cy;
    // Turns the point by -angle about the centre instead of turning the box.
    return RoundedBoxDistance(c * dx + s * dy, -s * dx + c * dy, halfW, halfH, radius);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // The clamp keeps the nearest point between the ends. The ends must differ, as the divisor is
    // the squared length.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

float ArcDistance(float x, float y, float cx, float cy, float r, float w, float a0, float a1) {
    const float angle = std::atan2(y - cy, x - cx);
    auto within = [&](float a) {
        // atan2 gives -pi to pi, but a range may reach past that: from -3.78 to 1.2, an angle of
        // 3.0 matches only as 3.0 - 2 pi = -3.28.
        for (float k : {-2.0f, 0.0f, 2.0f}) {
            const float b = a + k * Mathf::PI;
            if (b >= a0 && b <= a1) return true;
        }
        return false;
    };
    if (within(angle)) return std::abs(std::hypot(x - cx, y - cy) - r) - w;
    const float e0 = std::hypot(x - cx - r * std::cos(a0), y - cy - r * std::sin(a0));
    const float e1 = std::hypot(x - cx - r * std::cos(a1), y - cy - r * std::sin(a1));
    return std::min(e0, e1) - w;
}

float PolygonDistance(float x, float y, const std::vector<Vector2>& v) {
    float d = 1e9f;
    bool inside = false;
    // Starting `j` at the last point includes the closing edge.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(x, y, v[j].x, v[j].y, v[i].x, v[i].y));
        // An edge counts only when its ends lie on different sides of `y`, so level edges never
        // reach the division and a shared corner isn't counted twice.
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Color White(float alpha) {
    return {1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)};
}

Color Over(Color below, Color top) {
    const float a = top.a + below.a * (1.0f - top.a);
    if (a <= 0.0f) return Color::clear();
    // Colours aren't premultiplied, hence the division by `a`: two half-opaque layers give 0.75,
    // with the top weighing 0.5 / 0.75 = 2/3.
    auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1.0f - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

std::shared_ptr<Texture2D> Paint(int w, int h, const char* name,
                                 std::function<Color(float, float)> at) {
    auto t = std::make_shared<Texture2D>(w, h, name);
    // Painted when first drawn, from the cache when it is there.
    t->PaintLater([w, h, key = std::string(name), at = std::move(at)] {
        // `name` is the cache key, so different pictures need different names.
        return PaintCache::Picture(key, w, h, [&] {
            std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    Texture2D::Encode(
                        at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                        &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(x)) *
                            4]);
            return px;
        });
    });
    return t;
}

std::shared_ptr<Sprite> WhiteShape(int size, const char* name,
                                   std::function<float(float, float)> distance) {
    auto tex = Paint(size, size, name, [distance = std::move(distance)](float x, float y) {
        return White(Cover(distance(x, y)));
    });
    return Sprite::Create(tex, name);
}

}  // namespace Brimly::Content::PictureKit
