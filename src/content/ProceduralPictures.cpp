// Pictures painted pixel by pixel from distance functions, so their edges are smooth at the
// size they were made for.
#include "content/ProceduralPictures.h"

#include <algorithm>
#include <cmath>

#include "content/PictureKit.h"

namespace Content {

namespace {

using namespace PictureKit;

struct Palette {
    Color bottom, top, glow;
};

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

// The glove's outline, shading and the creases between its fingers.
Color HandAt(float x, float y) {
    const float index = SegmentDistance(x, y, 62, 22, 62, 104) - 15;
    const float palm = RoundedBoxDistance(x - 86, y - 128, 38, 34, 20);
    float folded = 1e9f, crease = 1e9f;
    for (float fx : {86.0f, 106.0f, 124.0f}) {
        const float f = SegmentDistance(x, y, fx, 94, fx, 112) - 11;
        folded = std::min(folded, f);
        crease = std::min(crease, std::abs(f));
    }
    const float thumb = SegmentDistance(x, y, 52, 138, 34, 112) - 12;
    const float cuff = RoundedBoxDistance(x - 88, y - 170, 42, 14, 6);
    const float glove = std::min({index, palm, folded, thumb});
    const float all = std::min(glove, cuff);
    constexpr float line = 4.0f;
    if (all > line) {
        // A soft drop shadow to the lower right.
        const float sh = std::min(glove, cuff) - 0.0f;
        const float shadow = std::min(SegmentDistance(x - 6, y + 6, 62, 22, 62, 104) - 15, sh + 9);
        return Color(0, 0, 0, 0.25f * (1.0f - Smooth(-2, 10, shadow)));
    }
    const Color ink(0.13f, 0.14f, 0.3f, 1);
    Color fill = cuff < glove ? Color(0.45f, 0.72f, 1.0f, 1) : Color(1, 1, 1, 1);
    // Lit from the upper left.
    const float shade = 0.86f + 0.14f * std::clamp((140 - x + y) / 220.0f, 0.0f, 1.0f);
    fill = Color(fill.r * shade, fill.g * shade, fill.b * shade, 1);
    const bool creaseLine = glove < 0 && crease < 1.6f && palm > -30 && y < 118;
    Color c = Color::Lerp(fill, ink, creaseLine ? 0.8f : 0.0f);
    // The outline: the shape grown by `line`, dark, with the fill inside.
    const float edge = Cover(all + line) * (1.0f - Cover(all));
    c = Color::Lerp(c, ink, std::clamp(edge + (all > 0 ? 1.0f : 0.0f), 0.0f, 1.0f));
    return Color(c.r, c.g, c.b, Cover(all - line));
}

// One tube of the title picture: a glass with rounded bottom, `fill` of it liquid.
Color TubeAt(float x, float y, float cx, Color liquid, float fill) {
    constexpr float halfW = 30, bottom = 16, top = 236, wall = 5;
    const float outer = RoundedBoxDistance(x - cx, y - (bottom + top) / 2, halfW, (top - bottom) / 2, halfW);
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
        PaintBackdrop("BackdropDusk",
                      {Color(0.07f, 0.08f, 0.2f), Color(0.2f, 0.17f, 0.38f), Color(0.55f, 0.6f, 0.95f)},
                      {{40, 400, 120, 0.10f}, {230, 300, 90, 0.07f}, {70, 120, 140, 0.06f},
                       {250, 40, 110, 0.08f}, {150, 230, 60, 0.04f}},
                      {{90, 330, 150, 0.08f}, {700, 140, 160, 0.07f}, {760, 400, 100, 0.06f}}),
        PaintBackdrop("BackdropLagoon",
                      {Color(0.03f, 0.12f, 0.2f), Color(0.06f, 0.3f, 0.4f), Color(0.45f, 0.9f, 0.9f)},
                      {{220, 420, 130, 0.10f}, {30, 260, 100, 0.07f}, {200, 110, 120, 0.06f},
                       {90, 30, 90, 0.07f}},
                      {{120, 120, 170, 0.07f}, {680, 360, 150, 0.08f}}),
        PaintBackdrop("BackdropPlum",
                      {Color(0.12f, 0.05f, 0.16f), Color(0.34f, 0.12f, 0.32f), Color(1.0f, 0.6f, 0.75f)},
                      {{60, 440, 110, 0.09f}, {250, 250, 120, 0.07f}, {40, 90, 120, 0.06f},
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
            const float d = RoundedBoxDistance(x - half, y - half, half - 1.0f, half - 1.0f, radius);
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
        return Sprite::Create(tex, Rect(0, 0, size, size), {0.5f, 0.5f}, 100.0f, "Shadow", {b, b, b, b});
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
            const float t = std::clamp(std::hypot(x - half, y - half) / (half - 1.0f), 0.0f, 1.0f);
            return White((1.0f - t) * (1.0f - t));
        });
        return Sprite::Create(tex, "Glow");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Hand() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int w = 150, h = 192;
        auto tex = Paint(w, h, "Hand", HandAt);
        // The fingertip (x 62, y 7) is the pivot, so the hand is placed by where it points.
        return Sprite::Create(tex, Rect(0, 0, w, h), {62.0f / w, 7.0f / h}, 100.0f, "Hand");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Bar() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int w = 640, h = 48;
        auto tex = Paint(w, h, "Bar", [](float x, float y) {
            const float d = RoundedBoxDistance(x - w / 2.0f, y - h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, h / 2.0f - 1);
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
            c = Over(c, TubeAt(x, y, 60, Color(0.95f, 0.27f, 0.42f), 0.5f));
            c = Over(c, TubeAt(x, y, 150, Color(0.3f, 0.62f, 1.0f), 0.75f));
            c = Over(c, TubeAt(x, y, 240, Color(1.0f, 0.8f, 0.25f), 0.3f));
            return c;
        });
        return Sprite::Create(tex, "TitleTubes");
    }();
    return sprite;
}

}  // namespace Content
