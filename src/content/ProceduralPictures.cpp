// Pictures painted pixel by pixel from distance functions, so their edges are smooth at the
// size they were made for.
#include "content/ProceduralPictures.h"

#include <algorithm>
#include <cmath>

#include "content/PictureKit.h"

namespace Brimly::Content {

namespace {

using namespace PictureKit;

// Paints the larger pictures by giving Paint a colour function and wrapping the resulting texture
// in a Sprite. PaintBackdrop, HandAt and TubeAt hold the longer recipes; the other pictures have
// theirs inline. Each sprite, or the list of backdrops, lives in a function-local static, so the
// work is done on the first call and callers share the result. Panel and Shadow also carry slice
// borders, which must stay wide enough to contain their rounded corners.
struct Palette {
    Color bottom, top, glow;
};

// Centre and radius in pixels, and the glow's strength at the centre before easing. The radius is
// a divisor in PaintBackdrop, so it must not be zero.
struct Round {
    float x, y, r, a;
};

// Three portrait widths side by side: the middle one is what a phone shows, so the rounds in
// `rounds` are given in its coordinates (0..270); `sides` lie in the whole picture's.
std::shared_ptr<Sprite> PaintBackdrop(const char* name, Palette p, std::vector<Round> rounds,
                                      const std::vector<Round>& sides) {
    constexpr int w = 810, h = 480;
    for (Round& r : rounds) r.x += 270;
    rounds.insert(rounds.end(), sides.begin(), sides.end());
    auto tex = Paint(w, h, name, [p, rounds](float x, float y) {
        const float t = y / static_cast<float>(h);  // 0 bottom, 1 top
        Color c = Color::Lerp(p.bottom, p.top, t);
        for (const Round& r : rounds) {
            // Past its edge a round adds nothing: no root for it (with a margin, so every pixel
            // it reaches is worked out as it always was).
            const float ox = x - r.x, oy = y - r.y;
            if (ox * ox + oy * oy > r.r * r.r * 1.0201f) continue;
            const float d = std::hypot(x - r.x, y - r.y) / r.r;
            const float glow = r.a * std::clamp(1.0f - d, 0.0f, 1.0f);
            c = Color::Lerp(c, p.glow, glow * glow * (3 - 2 * glow));
        }
        // A gentle vignette round a phone's view; a wide window's sides fade into it.
        const float dx = (x - w / 2.0f) / 270.0f, dy = y / h - 0.5f;
        const float v = 1.0f - 0.35f * std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
        return Color(c.r * v, c.g * v, c.b * v, 1);
    });
    return Sprite::Create(tex, Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f, name);
}

// A pointing hand in design units (150 x 192, y up, the fingertip at 62, 7), painted `px`
// sprite pixels to the unit: a tapered index finger with a nail, three curled fingers, a thumb
// and the wrist, all rounded, in a dark outline, with the creases between the fingers and a
// soft shadow to the lower right. The wrist fades out rather than ending in a cuff.
Color HandAt(float x, float y, float px) {
    // A capsule whose radius goes from r0 at a to r1 at b.
    const auto taper = [](float qx, float qy, float ax, float ay, float bx, float by, float r0,
                          float r1) {
        const float dx = bx - ax, dy = by - ay;
        const float t =
            std::clamp(((qx - ax) * dx + (qy - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(qx - ax - dx * t, qy - ay - dy * t) - (r0 + (r1 - r0) * t);
    };
    const auto shape = [&](float qx, float qy, float& knuckles, float& thumbEdge) {
        const float index = taper(qx, qy, 62, 20, 62, 104, 12.5f, 15.0f);
        const float palm = RoundedBoxDistance(qx - 92, qy - 130, 38, 32, 24);
        knuckles = 1e9f;
        for (float fx : {88.0f, 108.0f, 126.0f})
            knuckles = std::min(knuckles, taper(qx, qy, fx, 100, fx, 118, 11.5f, 12.5f));
        const float thumb = taper(qx, qy, 40, 112, 60, 142, 11.0f, 13.5f);
        thumbEdge = thumb;
        // The wrist, wider than the palm's top, running out of the picture.
        const float wrist = RoundedBoxDistance(qx - 94, qy - 176, 30, 24, 12);
        return std::min({index, palm, knuckles, thumb, wrist});
    };
    float knuckles = 0, thumb = 0;
    const float d = shape(x, y, knuckles, thumb) * px;  // sprite pixels from the edge
    const float line = 3.2f * px;
    // The wrist fades out towards the top.
    const float fade = 1.0f - Smooth(168, 190, y);
    if (d > line) {
        float k2 = 0, t2 = 0;
        const float sh = shape(x - 5, y + 6, k2, t2) * px;
        return Color(0.05f, 0.03f, 0.12f, 0.3f * fade * (1.0f - Smooth(-3 * px, 9 * px, sh)));
    }
    const Color skin(1.0f, 0.86f, 0.74f, 1), shade(0.92f, 0.68f, 0.56f, 1),
        ink(0.22f, 0.12f, 0.16f, 1);
    // Lit from the upper left.
    Color c = Color::Lerp(skin, shade, std::clamp((x - y + 40) / 200.0f, 0.0f, 0.7f));
    // The nail near the fingertip.
    const float nail = RoundedBoxDistance(x - 62, y - 26, 6.5f, 8.5f, 5.5f) * px;
    c = Color::Lerp(c, Color(1.0f, 0.95f, 0.92f, 1), 0.85f * Cover(nail));
    // Creases: the curled fingers' edges and the thumb's, where they lie over the palm.
    const bool overPalm = y > 98 && y < 150;
    const float crease = std::min(std::abs(knuckles), std::abs(thumb)) * px;
    if (d < -line && overPalm)
        c = Color::Lerp(c, ink, 0.7f * std::clamp(1.0f - crease / (1.4f * px), 0.0f, 1.0f));
    // The outline: the shape grown by `line`, dark, with the fill inside.
    c = Color::Lerp(c, ink, 1.0f - Cover(d));
    return Color(c.r, c.g, c.b, Cover(d - line) * fade);
}

// One tube of the title picture: a glass with rounded bottom, `fill` of it liquid.
Color TubeAt(float x, float y, float cx, Color liquid, float fill) {
    constexpr float halfW = 30, bottom = 16, top = 236, wall = 5;
    const float outer =
        RoundedBoxDistance(x - cx, y - (bottom + top) / 2, halfW, (top - bottom) / 2, halfW);
    if (outer > 1) return Color::clear();
    const float inner = outer + wall;
    const float level = bottom + wall + fill * (top - bottom - 2 * wall);
    Color c(0.85f, 0.9f, 1.0f, 0.16f);  // the glass's tint
    if (inner < 0 && y < level) {
        const float shine = std::clamp(1.0f - std::abs(x - (cx - 12)) / 6.0f, 0.0f, 1.0f);
        c = Color::Lerp(liquid, Color::white(), 0.35f * shine);
    }
    const float rim = Cover(std::abs(inner + wall / 2) - wall / 2);
    c = Over(c, Color(0.92f, 0.95f, 1.0f, 0.85f * rim));
    return Color(c.r, c.g, c.b, c.a * Cover(outer));
}

}  // namespace

const std::vector<std::shared_ptr<Sprite>>& ProceduralPictures::Backdrops() {
    static const std::vector<std::shared_ptr<Sprite>> sprites = {
        PaintBackdrop(
            "BackdropDusk",
            {Color(0.07f, 0.08f, 0.2f), Color(0.2f, 0.17f, 0.38f), Color(0.55f, 0.6f, 0.95f)},
            {{40, 400, 120, 0.10f},
             {230, 300, 90, 0.07f},
             {70, 120, 140, 0.06f},
             {250, 40, 110, 0.08f},
             {150, 230, 60, 0.04f}},
            {{90, 330, 150, 0.08f}, {700, 140, 160, 0.07f}, {760, 400, 100, 0.06f}}),
        PaintBackdrop(
            "BackdropLagoon",
            {Color(0.03f, 0.12f, 0.2f), Color(0.06f, 0.3f, 0.4f), Color(0.45f, 0.9f, 0.9f)},
            {{220, 420, 130, 0.10f},
             {30, 260, 100, 0.07f},
             {200, 110, 120, 0.06f},
             {90, 30, 90, 0.07f}},
            {{120, 120, 170, 0.07f}, {680, 360, 150, 0.08f}}),
        PaintBackdrop(
            "BackdropPlum",
            {Color(0.12f, 0.05f, 0.16f), Color(0.34f, 0.12f, 0.32f), Color(1.0f, 0.6f, 0.75f)},
            {{60, 440, 110, 0.09f},
             {250, 250, 120, 0.07f},
             {40, 90, 120, 0.06f},
             {170, 160, 60, 0.05f}},
            {{130, 300, 160, 0.07f}, {720, 100, 140, 0.07f}, {650, 420, 90, 0.05f}}),
    };
    return sprites;
}

std::shared_ptr<Sprite> ProceduralPictures::Panel() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 96;
        constexpr float radius = 36.0f;
        auto tex = Paint(size, size, "Panel", [](float x, float y) {
            const float half = size * 0.5f;
            const float d =
                RoundedBoxDistance(x - half, y - half, half - 1.0f, half - 1.0f, radius);
            const float shade = 0.84f + 0.16f * (y / size);
            Color c(shade, shade, shade, Cover(d));
            // A thin light line along the top edge, as on a glossy button; it fades out within
            // the top border so the stretched sides of a sliced panel carry none of it.
            const float top = Smooth(size - 36.0f, size - 16.0f, y);
            if (d > -4.0f) c = Color::Lerp(c, White(c.a), 0.5f * top);
            return c;
        });
        return Sprite::Create(tex, Rect(0, 0, size, size), {0.5f, 0.5f}, 100.0f, "Panel",
                              {40, 40, 40, 40});
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Shadow() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 160;
        auto tex = Paint(size, size, "Shadow", [](float x, float y) {
            const float half = size * 0.5f;
            const float d = RoundedBoxDistance(x - half, y - half, half - kShadowSpread,
                                               half - kShadowSpread, 36.0f);
            const float a = 1.0f - Smooth(-14.0f, kShadowSpread, d);
            return Color(0.0f, 0.0f, 0.05f, 0.55f * a * a);
        });
        constexpr float b = 72.0f;
        return Sprite::Create(tex, Rect(0, 0, size, size), {0.5f, 0.5f}, 100.0f, "Shadow",
                              {b, b, b, b});
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Disc() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 96;
        auto tex = Paint(size, size, "Disc", [](float x, float y) {
            const float half = size * 0.5f;
            return White(Cover(CircleDistance(x, y, half, half, half - 1.5f)));
        });
        return Sprite::Create(tex, "Disc");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Glow() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 128;
        auto tex = Paint(size, size, "Glow", [](float x, float y) {
            const float half = size * 0.5f;
            // The clamp matters in the corners, beyond the rim: with t above 1 the square below
            // would grow again and light them up.
            const float t = std::clamp(std::hypot(x - half, y - half) / (half - 1.0f), 0.0f, 1.0f);
            return White((1.0f - t) * (1.0f - t));
        });
        return Sprite::Create(tex, "Glow");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Hand() {
    static const std::shared_ptr<Sprite> sprite = [] {
        // Painted at twice its design size, so it stays sharp on the largest phones.
        constexpr float px = 2.0f;
        constexpr int w = 150 * 2, h = 192 * 2;
        auto tex = Paint(w, h, "Hand", [](float x, float y) { return HandAt(x / px, y / px, px); });
        // The fingertip (x 62, y 7 in design units) is the pivot, so the hand is placed by
        // where it points.
        return Sprite::Create(tex, Rect(0, 0, w, h), {62.0f / 150.0f, 7.0f / 192.0f}, 100.0f * px,
                              "Hand");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Bar() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int w = 640, h = 48;
        auto tex = Paint(w, h, "Bar", [](float x, float y) {
            const float d = RoundedBoxDistance(x - w / 2.0f, y - h / 2.0f, w / 2.0f - 1,
                                               h / 2.0f - 1, h / 2.0f - 1);
            const float gloss = 0.82f + 0.18f * Smooth(h * 0.2f, h * 0.9f, y);
            return Color(gloss, gloss, gloss, Cover(d));
        });
        return Sprite::Create(tex, "Bar");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::TitleTubes() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int w = 300, h = 256;
        auto tex = Paint(w, h, "TitleTubes", [](float x, float y) {
            Color c = Color::clear();
            // Centres are 90 pixels apart and tubes 60 wide, so they never overlap and the order
            // of the three does not matter.
            c = Over(c, TubeAt(x, y, 60, Color(0.95f, 0.27f, 0.42f), 0.5f));
            c = Over(c, TubeAt(x, y, 150, Color(0.3f, 0.62f, 1.0f), 0.75f));
            c = Over(c, TubeAt(x, y, 240, Color(1.0f, 0.8f, 0.25f), 0.3f));
            return c;
        });
        return Sprite::Create(tex, "TitleTubes");
    }();
    return sprite;
}

}  // namespace Brimly::Content
