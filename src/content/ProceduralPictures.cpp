// Pictures drawn pixel by pixel from distance functions, so their edges are smooth at any
// size they were made for.
#include "content/ProceduralPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Content {

namespace {

// Coverage of a shape from its signed distance in pixels (negative inside), over one pixel.
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius) {
    const float qx = std::abs(x) - halfW + radius, qy = std::abs(y) - halfH + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - ax - t * dx, ey = py - ay - t * dy;
    return std::sqrt(ex * ex + ey * ey);
}

std::shared_ptr<Texture2D> Paint(int w, int h, const char* name,
                                 const std::function<Color(float, float)>& at) {
    auto t = std::make_shared<Texture2D>(w, h, name);
    std::vector<Color> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    t->SetPixels(std::move(px));
    return t;
}

Color White(float alpha) {
    return {1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)};
}

}  // namespace

std::shared_ptr<Sprite> ProceduralPictures::Backdrop() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int w = 270, h = 480;
        struct Round {
            float x, y, r, a;
        };
        const Round rounds[] = {{40, 400, 120, 0.10f}, {230, 300, 90, 0.07f}, {70, 120, 140, 0.06f},
                                {250, 40, 110, 0.08f}, {150, 230, 60, 0.04f}};
        auto tex = Paint(w, h, "Backdrop", [&](float x, float y) {
            const float t = y / static_cast<float>(h);  // 0 bottom, 1 top
            Color c = Color::Lerp(Color(0.07f, 0.08f, 0.2f, 1), Color(0.2f, 0.17f, 0.38f, 1), t);
            for (const Round& r : rounds) {
                const float d = std::sqrt((x - r.x) * (x - r.x) + (y - r.y) * (y - r.y)) / r.r;
                const float glow = r.a * std::clamp(1.0f - d, 0.0f, 1.0f);
                c = Color::Lerp(c, Color(0.55f, 0.6f, 0.95f, 1), glow * glow * (3 - 2 * glow));
            }
            // A gentle vignette keeps the eye on the middle.
            const float dx = x / w - 0.5f, dy = y / h - 0.5f;
            const float v = 1.0f - 0.35f * std::min(1.0f, (dx * dx + dy * dy) * 2.2f);
            return Color(c.r * v, c.g * v, c.b * v, 1);
        });
        return Sprite::Create(tex, Rect(0, 0, w, h), {0.5f, 0.5f}, 100.0f, "Backdrop");
    }();
    return sprite;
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
            // A thin light line round the top edge, as on a glossy button.
            if (d > -4.0f && y > half) c = Color::Lerp(c, White(c.a), 0.5f);
            return c;
        });
        return Sprite::Create(tex, Rect(0, 0, size, size), {0.5f, 0.5f}, 100.0f, "Panel",
                              {40, 40, 40, 40});
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::Disc() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 96;
        auto tex = Paint(size, size, "Disc", [](float x, float y) {
            const float half = size * 0.5f;
            const float d = std::sqrt((x - half) * (x - half) + (y - half) * (y - half)) - (half - 1.5f);
            return White(Cover(d));
        });
        return Sprite::Create(tex, "Disc");
    }();
    return sprite;
}

std::shared_ptr<Sprite> ProceduralPictures::PlusIcon() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 96;
        auto tex = Paint(size, size, "PlusIcon", [](float x, float y) {
            const float c = size * 0.5f, arm = 30.0f, half = 7.0f;
            const float d = std::min(RoundedBoxDistance(x - c, y - c, arm, half, half),
                                     RoundedBoxDistance(x - c, y - c, half, arm, half));
            return White(Cover(d));
        });
        return Sprite::Create(tex, "PlusIcon");
    }();
    return sprite;
}

// A three-quarter ring with an arrow head at its upper left end: "take the pour back".
std::shared_ptr<Sprite> ProceduralPictures::UndoIcon() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 96;
        auto tex = Paint(size, size, "UndoIcon", [](float x, float y) {
            const float cx = 50.0f, cy = 44.0f, r = 24.0f, half = 6.5f;
            const float dx = x - cx, dy = y - cy;
            const float angle = std::atan2(dy, dx);  // the ring leaves a gap at the upper left
            float ring = std::abs(std::sqrt(dx * dx + dy * dy) - r) - half;
            if (angle > 1.75f && angle < 2.95f) ring = 1e3f;
            const float tipX = cx + r * std::cos(1.75f), tipY = cy + r * std::sin(1.75f);
            const float head = std::min(SegmentDistance(x, y, tipX - 16, tipY + 2, tipX + 4, tipY + 16),
                                        SegmentDistance(x, y, tipX - 16, tipY + 2, tipX + 2, tipY - 14)) -
                               half;
            return White(Cover(std::min(ring, head)));
        });
        return Sprite::Create(tex, "UndoIcon");
    }();
    return sprite;
}

}  // namespace Content
