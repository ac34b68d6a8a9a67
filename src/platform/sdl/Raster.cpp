// Edge functions over each triangle's box, premultiplied "over" in floats, straight at the end.
#include "platform/sdl/Raster.h"

#include <algorithm>
#include <cmath>

namespace Brimly::Sdl {

namespace {

// The colour comes in straight and o holds premultiplied values. White at alpha 0.5 over an empty
// pixel leaves 0.5 in all four; the same again leaves 0.75.
void Over(float* o, float r, float g, float b, float a) {
    const float keep = 1.0f - a;
    o[0] = r * a + o[0] * keep;
    o[1] = g * a + o[1] * keep;
    o[2] = b * a + o[2] * keep;
    o[3] = a + o[3] * keep;
}

// Two triangles in a row that share a side and make an upright rectangle of one colour: SDL's
// software renderer fills that as a rectangle, its corner and size cut to whole pixels.
bool UprightPair(const std::vector<Vertex>& v, const int* a, const int* b, float& x, float& y,
                 float& w, float& h) {
    // Counts equal indices, not equal places: {0, 1, 2} and {0, 2, 3} share two. Triangles that
    // repeat a corner as a separate vertex do not pair up.
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) shared += a[i] == b[j];
    if (shared != 2) return false;
    const Vertex& c = v[static_cast<std::size_t>(a[0])];
    float lx = c.x, hx = c.x, ly = c.y, hy = c.y;
    for (const int* t : {a, b})
        for (int i = 0; i < 3; ++i) {
            const Vertex& p = v[static_cast<std::size_t>(t[i])];
            // One differing corner means the colour has to be interpolated, so the pair is left to
            // the triangle path.
            if (p.r != c.r || p.g != c.g || p.b != c.b || p.a != c.a) return false;
            lx = std::min(lx, p.x), hx = std::max(hx, p.x);
            ly = std::min(ly, p.y), hy = std::max(hy, p.y);
        }
    // Needs the finished box, hence a second pass: each point must lie on a left or right side and
    // also on a top or bottom one, which makes it a corner of the box.
    for (const int* t : {a, b})
        for (int i = 0; i < 3; ++i) {
            const Vertex& p = v[static_cast<std::size_t>(t[i])];
            if ((p.x != lx && p.x != hx) || (p.y != ly && p.y != hy)) return false;
        }
    if (hx <= lx || hy <= ly) return false;
    x = lx;
    y = ly;
    w = hx - lx;
    h = hy - ly;
    return true;
}

}  // namespace

std::vector<std::uint8_t> Composite(const Batch& batch, int x0, int y0, int w, int h,
                                    bool likeSoftware) {
    // Layers add up in premultiplied floats and become bytes once, at the end, so many faint
    // layers do not pile up rounding errors.
    std::vector<float> acc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0.0f);
    const auto& v = batch.vertices();
    const auto& idx = batch.indices();
    // Indices left over after the last full triple are ignored.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        float rx = 0, ry = 0, rw = 0, rh = 0;
        if (likeSoftware && t + 5 < idx.size() &&
            UprightPair(v, &idx[t], &idx[t + 3], rx, ry, rw, rh)) {
            const Vertex& c = v[static_cast<std::size_t>(idx[t])];
            const int fx = static_cast<int>(std::floor(rx)), fy = static_cast<int>(std::floor(ry));
            // The size is cut by itself, not the far edge: x 10.6 with width 5.9 fills pixels 10
            // to 14. A rectangle thinner than a pixel still fills one.
            const int fw = std::max(static_cast<int>(rw), 1),
                      fh = std::max(static_cast<int>(rh), 1);
            for (int y = std::max(fy, y0); y < std::min(fy + fh, y0 + h); ++y)
                for (int x = std::max(fx, x0); x < std::min(fx + fw, x0 + w); ++x)
                    Over(&acc[(static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x - x0)) *
                              4],
                         c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            // Together with the loop's own step this passes over both triangles of the pair.
            t += 3;
            continue;
        }
        // Corners cut to whole pixels, as SDL's software renderer cuts them.
        Vertex q[3] = {v[static_cast<std::size_t>(idx[t])], v[static_cast<std::size_t>(idx[t + 1])],
                       v[static_cast<std::size_t>(idx[t + 2])]};
        if (likeSoftware)
            for (Vertex& c : q) {
                c.x = std::floor(c.x);
                c.y = std::floor(c.y);
            }
        const Vertex* p[3] = {&q[0], &q[1], &q[2]};
        const float area =
            (p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[2]->x - p[0]->x) * (p[1]->y - p[0]->y);
        // Twice the signed area. Cutting corners to whole pixels can flatten a thin triangle to
        // nothing, and the division below must not see that.
        if (std::abs(area) < 1e-12f) continue;
        // Gives each triangle the same winding, so inside is positive for all three edges. The
        // pointers are swapped, so the colours read through p follow their corners.
        if (area < 0.0f) std::swap(p[1], p[2]);
        const float inv = 1.0f / std::abs(area);
        // Edge k is the one opposite corner k; its function is positive inside.
        float ex[3], ey[3], ec[3];
        bool owns[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& a = *p[(k + 1) % 3];
            const Vertex& b = *p[(k + 2) % 3];
            // The function is the cross product of the edge with the way from a to the pixel. At
            // corner k it equals the area, so multiplied by inv it is that corner's weight.
            ex[k] = -(b.y - a.y);
            ey[k] = b.x - a.x;
            ec[k] = -(ex[k] * a.x + ey[k] * a.y);
            const float dx = b.x - a.x, dy = b.y - a.y;
            // Decides for a pixel centre exactly on the edge. A neighbour with the same winding
            // runs the shared edge the other way, so just one of the two owns it.
            owns[k] = dy < 0.0f || (dy == 0.0f && dx > 0.0f);
        }
        const float lx = std::min({p[0]->x, p[1]->x, p[2]->x}),
                    hx = std::max({p[0]->x, p[1]->x, p[2]->x});
        const float ly = std::min({p[0]->y, p[1]->y, p[2]->y}),
                    hy = std::max({p[0]->y, p[1]->y, p[2]->y});
        // Centres lie at half pixels, hence the 0.5. The box may be a pixel too wide, which the
        // edge test settles, but the clip to the picture must hold, as acc is indexed without
        // another check.
        const int ix0 = std::max(x0, static_cast<int>(std::floor(lx - 0.5f)));
        const int ix1 = std::min(x0 + w - 1, static_cast<int>(std::ceil(hx - 0.5f)));
        const int iy0 = std::max(y0, static_cast<int>(std::floor(ly - 0.5f)));
        const int iy1 = std::min(y0 + h - 1, static_cast<int>(std::ceil(hy - 0.5f)));
        float cr[3], cg[3], cb[3], ca[3];
        for (int k = 0; k < 3; ++k) {
            cr[k] = p[k]->r / 255.0f;
            cg[k] = p[k]->g / 255.0f;
            cb[k] = p[k]->b / 255.0f;
            ca[k] = p[k]->a / 255.0f;
        }
        for (int y = iy0; y <= iy1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            float* row = &acc[(static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w)) * 4];
            for (int x = ix0; x <= ix1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                float e[3];
                bool in = true;
                // Stops at the first edge that fails; e is then only partly filled, and is read
                // just when all three passed.
                for (int k = 0; k < 3 && in; ++k) {
                    e[k] = ex[k] * px + ey[k] * py + ec[k];
                    in = e[k] > 0.0f || (e[k] == 0.0f && owns[k]);
                }
                if (!in) continue;
                const float b0 = e[0] * inv, b1 = e[1] * inv, b2 = e[2] * inv;
                // The weights add up to 1 but for rounding, which could push alpha slightly out of
                // range.
                const float a = std::clamp(b0 * ca[0] + b1 * ca[1] + b2 * ca[2], 0.0f, 1.0f);
                if (a <= 0.0f) continue;
                const float r = b0 * cr[0] + b1 * cr[1] + b2 * cr[2];
                const float g = b0 * cg[0] + b1 * cg[1] + b2 * cg[2];
                const float bl = b0 * cb[0] + b1 * cb[1] + b2 * cb[2];
                Over(row + static_cast<std::size_t>(x - x0) * 4, r, g, bl, a);
            }
        }
    }
    std::vector<std::uint8_t> out(acc.size());
    auto byte = [](float f) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < acc.size(); i += 4) {
        const float a = acc[i + 3];
        // Clear pixels stay all zero and the division is avoided. Elsewhere a stored 0.25 at alpha
        // 0.5 comes out as 0.5, byte 128.
        if (a <= 0.0f) continue;
        out[i] = byte(acc[i] / a);
        out[i + 1] = byte(acc[i + 1] / a);
        out[i + 2] = byte(acc[i + 2] / a);
        out[i + 3] = byte(a);
    }
    return out;
}

}  // namespace Brimly::Sdl
