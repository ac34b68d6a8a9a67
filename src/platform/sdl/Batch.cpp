// Triangles, runs and feathered shapes of the batch.
#include "platform/sdl/Batch.h"

#include <algorithm>
#include <cmath>

namespace Brimly::Sdl {

namespace {

// Turns polygons, strokes, discs and textured quads into shared vertex and index lists, divided
// into runs of one texture. A caller picks the texture with Use, then the shape methods append
// through AddVertex and AddTriangle, and each triangle lengthens the last run. Colours stay floats
// until AddVertex packs them into bytes. The Poly helpers build and cut outlines before they reach
// the batch. Clear drops the geometry but keeps the clip rectangle.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A vector no longer than 1e-6 gives zero instead of a huge quotient; FillConvex and Stroke test
// for that zero.
Vector2 Normalised(Vector2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? v / len : Vector2(0, 0);
}

Vector2 Perp(Vector2 v) {
    return {v.y, -v.x};
}

// Half the sum of cross products: the unit square (0,0), (1,0), (1,1), (0,1) gives +1, the reverse
// order -1.
float SignedArea(std::span<const Vector2> p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 q = p[i], r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return a * 0.5f;
}

// Positive when a -> b -> c turns counter-clockwise (y up).
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

Color Transparent(Color c) {
    return {c.r, c.g, c.b, 0.0f};
}

}  // namespace

void Batch::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    items_.clear();
    current_ = {};
}

void Batch::Use(const TextureKey& key) {
    if (uses_) uses_->push_back({key, static_cast<int>(indices_.size())});
    if (!runs_.empty() && key == current_) return;
    if (!runs_.empty() && runs_.back().indexCount == 0) {
        runs_.back().texture = key;
    } else {
        runs_.push_back({key, static_cast<int>(indices_.size()), 0});
    }
    current_ = key;
}

// The returned index counts from the start of the batch and holds until Clear.
int Batch::AddVertex(Vector2 p, Color c, Vector2 uv) {
    vertices_.push_back({p.x, p.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), uv.x, uv.y});
    return static_cast<int>(vertices_.size()) - 1;
}

void Batch::AddTriangle(int a, int b, int c) {
    if (runs_.empty()) {
        std::vector<UseMark>* uses = uses_;
        uses_ = nullptr;  // not a call of the drawing's own
        Use(current_);
        uses_ = uses;
    }
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    runs_.back().indexCount += 3;
}

void Batch::Append(std::span<const Vertex> vertices, std::span<const int> indices,
                   std::span<const UseMark> uses) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    std::size_t at = 0;
    auto upTo = [&](std::size_t end) {
        for (end = std::min(end, indices.size()); at + 3 <= end; at += 3)
            AddTriangle(base + indices[at], base + indices[at + 1], base + indices[at + 2]);
    };
    for (const UseMark& u : uses) {
        upTo(static_cast<std::size_t>(u.indices));
        Use(u.key);
    }
    upTo(indices.size());
}

void Batch::FillConvex(std::span<const Vector2> points, Color color) {
    colors_.assign(points.size(), color);
    FillConvex(points, colors_);
}

// The corners of a polygon that still turn the way it does (`turn`) once on whole pixels, into
// keptCorners_: the rest fell onto or inside the line between their neighbours there. False
// when fewer than three are left (a shape smaller than a pixel).
bool Batch::SnappedCorners(std::span<const Vector2> points, float turn) {
    auto at = [&](std::size_t i) {
        return Vector2(std::floor(points[i].x), std::floor(points[i].y));
    };
    auto bends = [&](std::size_t a, std::size_t b, std::size_t c) {
        return Turn(at(a), at(b), at(c)) * turn > 0.0f;
    };
    std::vector<std::size_t>& kept = keptCorners_;
    kept.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (kept.size() >= 2 && !bends(kept[kept.size() - 2], kept.back(), i)) kept.pop_back();
        if (kept.size() == 1 && at(kept[0]) == at(i)) continue;
        kept.push_back(i);
    }
    for (bool trimmed = true; trimmed && kept.size() >= 3;) {
        trimmed = false;
        if (!bends(kept[kept.size() - 2], kept.back(), kept[0])) {
            kept.pop_back();
            trimmed = true;
        } else if (!bends(kept.back(), kept[0], kept[1])) {
            kept.erase(kept.begin());
            trimmed = true;
        }
    }
    return kept.size() >= 3;
}

// The solid polygon, then for each outside edge a quad out to kFeather pixels whose outer side
// is transparent; corners between two outside edges get a wedge so the band has no gaps.
void Batch::FillConvex(std::span<const Vector2> points, std::span<const Color> colors,
                       const std::vector<bool>& outer) {
    if (points.size() < 3) return;
    if (snap_ && SnappedCorners(points, SignedArea(points) > 0.0f ? 1.0f : -1.0f)) {
        // The corners kept, their border feathered as before; an edge that takes the place of
        // several is outside only when all of them were.
        keptPoints_.clear();
        keptColors_.clear();
        keptOuter_.clear();
        const auto& kept = keptCorners_;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            keptPoints_.push_back(points[kept[k]]);
            keptColors_.push_back(colors[kept[k]]);
            bool out = true;
            for (std::size_t i = kept[k]; i != kept[(k + 1) % kept.size()];
                 i = (i + 1) % points.size())
                out = out && (outer.empty() || outer[i]);
            keptOuter_.push_back(out);
        }
        FillPolygon(keptPoints_, keptColors_, keptOuter_, true);
        return;
    }
    FillPolygon(points, colors, outer, false);
}

// `onPixels`: the corners of the inside (and the inner side of the border) on whole pixels.
void Batch::FillPolygon(std::span<const Vector2> points, std::span<const Color> colors,
                        const std::vector<bool>& outer, bool onPixels) {
    const std::size_t n = points.size();
    // Perp turns an edge to its right, which is outside for a counter-clockwise (positive) one.
    const float outward = SignedArea(points) > 0.0f ? 1.0f : -1.0f;
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i)
        AddVertex(onPixels ? Vector2(std::floor(points[i].x), std::floor(points[i].y)) : points[i],
                  colors[i]);
    for (std::size_t i = 1; i + 1 < n; ++i)
        AddTriangle(base, base + static_cast<int>(i), base + static_cast<int>(i) + 1);
    auto isOuter = [&](std::size_t i) { return outer.empty() || outer[i % n]; };
    auto normal = [&](std::size_t i) {
        return Normalised(Perp(points[(i + 1) % n] - points[i])) * (outward * kFeather);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!isOuter(i)) continue;
        const std::size_t j = (i + 1) % n;
        const Vector2 off = normal(i);
        if (off.x == 0.0f && off.y == 0.0f) continue;
        const int a = base + static_cast<int>(i), b = base + static_cast<int>(j);
        const int ao = AddVertex(points[i] + off, Transparent(colors[i]));
        const int bo = AddVertex(points[j] + off, Transparent(colors[j]));
        AddTriangle(a, b, bo);
        AddTriangle(a, bo, ao);
        if (isOuter(j)) {
            const Vector2 next = normal(j);
            const int co = AddVertex(points[j] + next, Transparent(colors[j]));
            AddTriangle(b, bo, co);
        }
    }
}

// A strip of four rails per point (outer feather, outer edge, inner edge, inner feather) with
// mitred joints, so bends are seamless and no alpha piles up where segments meet.
void Batch::Stroke(std::span<const Vector2> points, float width, Color color, bool closed) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const float half = width * 0.5f;
    const Color clear = Transparent(color);
    // Distances from the centre line: a width of 4 gives 3, 2, -2 and -3.
    const float offsets[4] = {half + kFeather, half, -half, -half - kFeather};
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed, last = i + 1 == n && !closed;
        const Vector2 prev = points[(i + n - 1) % n], here = points[i], next = points[(i + 1) % n];
        // An open line's ends have one neighbour only, so both directions are made equal there and
        // the end is cut square.
        const Vector2 d0 = first ? Normalised(next - here) : Normalised(here - prev);
        const Vector2 d1 = last ? d0 : Normalised(next - here);
        const Vector2 n0 = Perp(d0), n1 = Perp(d1);
        Vector2 m = Normalised(n0 + n1);
        // Where the path doubles straight back the two normals cancel, and the joint uses the
        // first.
        if (m.x == 0.0f && m.y == 0.0f) m = n0;
        // Dividing by c keeps the rails at full distance from both segments: at a right-angle bend
        // c is about 0.71, so the offset grows 1.41 times. The floor of 0.25 caps a sharp spike at
        // 4 times.
        const float c = std::max(0.25f, Vector2::Dot(m, n0));  // 1 / miter length, limited
        for (int k = 0; k < 4; ++k)
            AddVertex(here + m * (offsets[k] / c), k == 0 || k == 3 ? clear : color);
    }
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const int a = base + static_cast<int>(i) * 4;
        // The modulo joins the last point of a closed line back to the first.
        const int b = base + static_cast<int>((i + 1) % n) * 4;
        for (int k = 0; k < 3; ++k) {
            AddTriangle(a + k, b + k, b + k + 1);
            AddTriangle(a + k, b + k + 1, a + k + 1);
        }
    }
}

void Batch::Disc(Vector2 centre, float radius, Color color, bool soft) {
    const int steps = std::clamp(static_cast<int>(radius * 1.5f), 8, 40);
    if (soft) {
        const int c = AddVertex(centre, color);
        int prev = -1;
        for (int i = 0; i <= steps; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
            const int v =
                AddVertex(centre + Vector2(std::cos(a), std::sin(a)) * radius, Transparent(color));
            if (prev >= 0) AddTriangle(c, prev, v);
            prev = v;
        }
        return;
    }
    std::vector<Vector2> pts;
    Poly::Arc(pts, centre, radius, 0.0f,
              2.0f * Mathf::PI * (1.0f - 1.0f / static_cast<float>(steps)), steps - 1);
    FillConvex(pts, color);
}

// Clipped to the target first (SDL's software renderer reads outside a texture for triangles
// that reach far past the surface), then cut into tiles of at most kTile pixels a side (the
// software renderer multiplies a triangle's doubled area by texel coordinates in 32 bits, which
// overflows for triangles of a few hundred thousand pixels and paints a black wedge over large
// pictures on big screens), and each tile fanned round its centre: a pair of triangles that
// forms a rectangle would become a scaled copy there, whose sampling differs from the
// triangles' and leaves a seam across large magnified pictures.
void Batch::Quad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color color) {
    struct P {
        Vector2 p, t;
    };
    // The part of `poly` inside `r`.
    const auto clipTo = [](std::vector<P> poly, Rect r) {
        // Each edge of the rectangle as n . p <= d.
        const Vector2 normals[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const float limits[4] = {-r.xMin(), r.xMax(), -r.yMin(), r.yMax()};
        for (int e = 0; e < 4 && !poly.empty(); ++e) {
            std::vector<P> out;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const P& a = poly[i];
                const P& b = poly[(i + 1) % poly.size()];
                const float da = Vector2::Dot(normals[e], a.p) - limits[e];
                const float db = Vector2::Dot(normals[e], b.p) - limits[e];
                if (da <= 0.0f) out.push_back(a);
                if ((da <= 0.0f) != (db <= 0.0f)) {
                    const float t = da / (da - db);
                    out.push_back({a.p + (b.p - a.p) * t, a.t + (b.t - a.t) * t});
                }
            }
            poly.swap(out);
        }
        return poly;
    };
    const auto fan = [&](const std::vector<P>& poly) {
        if (poly.size() < 3) return;
        Vector2 cp, ct;
        for (const P& q : poly) {
            cp += q.p;
            ct += q.t;
        }
        const float inv = 1.0f / static_cast<float>(poly.size());
        const int c = AddVertex(cp * inv, color, ct * inv);
        const int first = static_cast<int>(vertices_.size());
        for (const P& q : poly) AddVertex(q.p, color, q.t);
        const int n = static_cast<int>(poly.size());
        for (int i = 0; i < n; ++i) AddTriangle(c, first + i, first + (i + 1) % n);
    };
    std::vector<P> poly{
        {corners[0], uv[0]}, {corners[1], uv[1]}, {corners[2], uv[2]}, {corners[3], uv[3]}};
    const auto bounds = [&](float& x0, float& y0, float& x1, float& y1) {
        x0 = x1 = poly[0].p.x;
        y0 = y1 = poly[0].p.y;
        for (const P& q : poly) {
            x0 = std::min(x0, q.p.x), x1 = std::max(x1, q.p.x);
            y0 = std::min(y0, q.p.y), y1 = std::max(y1, q.p.y);
        }
    };
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bounds(x0, y0, x1, y1);
    // Most quads lie inside the clip: cutting them would only cost.
    if (clip_.width > 0.0f && clip_.height > 0.0f &&
        !(x0 >= clip_.xMin() && x1 <= clip_.xMax() && y0 >= clip_.yMin() && y1 <= clip_.yMax())) {
        poly = clipTo(std::move(poly), clip_);
        if (poly.size() < 3) return;
        bounds(x0, y0, x1, y1);
    }
    if (x1 - x0 <= kTile && y1 - y0 <= kTile) {
        fan(poly);
        return;
    }
    for (float y = std::floor(y0 / kTile) * kTile; y < y1; y += kTile)
        for (float x = std::floor(x0 / kTile) * kTile; x < x1; x += kTile)
            fan(clipTo(poly, Rect(x, y, kTile, kTile)));
}

void Batch::UprightRect(float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1,
                        Color color) {
    const bool inside =
        clip_.width <= 0.0f || clip_.height <= 0.0f ||
        (x0 >= clip_.xMin() && y0 >= clip_.yMin() && x1 <= clip_.xMax() && y1 <= clip_.yMax());
    // Texel for pixel, whole corners: the software renderer's triangle path maps it exactly too
    // (a clipped redraw may keep one triangle of the two), below the size where it overflows.
    if (!inside || x1 - x0 > 2 * kTile || y1 - y0 > 2 * kTile) {
        const Vector2 cs[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
        Quad(cs, uv, color);
        return;
    }
    const int a = AddVertex({x0, y0}, color, uv0);
    const int b = AddVertex({x1, y0}, color, {uv1.x, uv0.y});
    const int c = AddVertex({x1, y1}, color, uv1);
    const int d = AddVertex({x0, y1}, color, {uv0.x, uv1.y});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

namespace Poly {

void Arc(std::vector<Vector2>& out, Vector2 centre, float radius, float a0, float a1, int steps) {
    // At least one step, or the division below would be by zero.
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
    }
}

std::vector<Vector2> RoundedRect(Rect r, float radius, int stepsPerCorner) {
    // A 4 x 2 rectangle asked for radius 3 gets 1.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(std::abs(r.width), std::abs(r.height)));
    const float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    std::vector<Vector2> out;
    if (radius <= 0.0f) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const float h = Mathf::PI * 0.5f;
    // The arcs follow each other round the outline, so the straight sides are simply the edges
    // between one arc's end and the next one's start.
    Arc(out, {x0 + radius, y0 + radius}, radius, 2 * h, 3 * h, stepsPerCorner);
    Arc(out, {x1 - radius, y0 + radius}, radius, 3 * h, 4 * h, stepsPerCorner);
    Arc(out, {x1 - radius, y1 - radius}, radius, 0, h, stepsPerCorner);
    Arc(out, {x0 + radius, y1 - radius}, radius, h, 2 * h, stepsPerCorner);
    return out;
}

// A unit square cut with n = (0, 1) and d = 0.5 becomes (0,0), (1,0), (1,0.5), (0,0.5) with flags
// true, true, false, true. A polygon wholly beyond the line ends up empty.
void ClipHalfPlane(std::vector<Vector2>& points, std::vector<bool>& outer, Vector2 n, float d) {
    const std::size_t count = points.size();
    if (count == 0) return;
    // Flags that do not match the points are reset to all outside, so callers may pass an empty
    // list.
    if (outer.size() != count) outer.assign(count, true);
    std::vector<Vector2> p2;
    std::vector<bool> o2;
    auto inside = [&](Vector2 p) { return Vector2::Dot(n, p) <= d; };
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % count];
        const bool ina = inside(a), inb = inside(b);
        if (ina) {
            p2.push_back(a);
            o2.push_back(outer[i]);
        }
        if (ina != inb) {
            const float da = Vector2::Dot(n, a) - d, db = Vector2::Dot(n, b) - d;
            const float t = da / (da - db);
            p2.push_back(a + (b - a) * t);
            // Leaving: the edge from here runs along the clip line. Entering: the rest of a-b.
            o2.push_back(ina ? false : outer[i]);
        }
    }
    points.swap(p2);
    outer.swap(o2);
}

}  // namespace Poly

}  // namespace Brimly::Sdl
