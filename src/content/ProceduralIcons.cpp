// Icons as unions and differences of distance shapes on a 128-pixel square; strokes are about
// 13 pixels wide so they stay readable at a third of that size.
#include "content/ProceduralIcons.h"

#include <algorithm>
#include <cmath>

#include "content/PictureKit.h"

namespace Brimly::Content {

namespace {

using namespace PictureKit;

// Builds icons from functions that give a pixel's signed distance to a shape: std::min joins
// shapes, and std::max with a negated distance cuts a hole. Line, Head, Speaker, Phone and
// StrikeThrough supply shared pieces, and Make hands the finished function to WhiteShape, which
// turns distance into alpha. Each public method keeps its sprite in a function-local static, so
// the first call paints it and later calls return the same one.
constexpr int kSize = 128;
constexpr float kStroke = 6.5f;  // half width of a line
constexpr float kPi = Mathf::PI;

// Taking the half width off the distance to the segment gives round ends that reach 6.5 pixels
// past both given points; leave that much room at the picture's edge.
float Line(float x, float y, float ax, float ay, float bx, float by) {
    return SegmentDistance(x, y, ax, ay, bx, by) - kStroke;
}

// An arrow head: two strokes meeting at the tip, opening along `angle` (radians) behind it.
float Head(float x, float y, float tipX, float tipY, float angle, float length) {
    const float spread = 0.75f;
    const float a = angle + spread, b = angle - spread;
    return std::min(
        Line(x, y, tipX, tipY, tipX + length * std::cos(a), tipY + length * std::sin(a)),
        Line(x, y, tipX, tipY, tipX + length * std::cos(b), tipY + length * std::sin(b)));
}

float Speaker(float x, float y) {
    const float box = RoundedBoxDistance(x - 30, y - 64, 12, 17, 4);
    const float cone = PolygonDistance(x, y, {{34, 47}, {62, 24}, {62, 104}, {34, 81}});
    return std::min(box, cone) - 1.0f;
}

float Phone(float x, float y) {
    const float body = RoundedBoxDistance(x - 64, y - 64, 24, 40, 9);
    const float screen = RoundedBoxDistance(x - 64, y - 67, 14, 27, 2);
    const float button = CircleDistance(x, y, 64, 33, 4);
    // The smaller of the two hole distances is negative inside either hole, so its negation cuts
    // out both at once.
    return std::max(body, -std::min(screen, button));
}

// A diagonal bar from the upper left to the lower right with a gap of ground round it, so it
// reads over whatever it crosses.
float StrikeThrough(float d, float x, float y) {
    const float bar = Line(x, y, 24, 104, 104, 24);
    const float gap = bar - 6.0f;
    // The gap is cut before the bar is joined: it is 6 pixels wider than the bar on either side,
    // so cutting last would erase the bar too.
    return std::min(std::max(d, -gap), bar);
}

// Three shapes that tell the liquids apart: a circle and a triangle above, a square below.
float Shapes(float x, float y) {
    const float circle = CircleDistance(x, y, 38, 88, 20);
    const float triangle = PolygonDistance(x, y, {{70, 68}, {110, 68}, {90, 108}});
    const float square = RoundedBoxDistance(x - 64, y - 38, 20, 20, 3);
    return std::min({circle, triangle, square});
}

// A lambda converts to this plain function pointer only if it captures nothing, so shapes may use
// constants but no locals of the enclosing method.
std::shared_ptr<Sprite> Make(const char* name, float (*shape)(float, float)) {
    return WhiteShape(kSize, name, shape);
}

}  // namespace

std::shared_ptr<Sprite> ProceduralIcons::Plus() {
    static const auto s = Make("IconPlus", [](float x, float y) {
        return std::min(RoundedBoxDistance(x - 64, y - 64, 40, 9, 9),
                        RoundedBoxDistance(x - 64, y - 64, 9, 40, 9));
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Undo() {
    static const auto s = Make("IconUndo", [](float x, float y) {
        // An arrow pointing left along the top, turning down round the right and back along
        // the bottom: the shape of a step taken back.
        const float top = Line(x, y, 36, 84, 72, 84);
        // The half ring ends at (72, 84) and (72, 40), 22 pixels above and below its centre, where
        // the two lines meet it; move all three together.
        const float bend = ArcDistance(x, y, 72, 62, 22, kStroke, -kPi / 2, kPi / 2);
        const float bottom = Line(x, y, 50, 40, 72, 40);
        const float head = Head(x, y, 26, 84, 0.0f, 22);
        return std::min({top, bend, bottom, head});
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Reset() {
    static const auto s = Make("IconReset", [](float x, float y) {
        // A ring open at the top right, the head at its upper end turning anticlockwise.
        constexpr float cx = 64, cy = 60, r = 32, end = 1.2f, gap = 1.3f;
        const float ring = ArcDistance(x, y, cx, cy, r, kStroke, end + gap - 2 * kPi, end);
        const float dirX = -std::sin(end), dirY = std::cos(end);
        const float tipX = cx + r * std::cos(end) + 8 * dirX,
                    tipY = cy + r * std::sin(end) + 8 * dirY;
        return std::min(ring, Head(x, y, tipX, tipY, std::atan2(-dirY, -dirX), 24));
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Gear() {
    static const auto s = Make("IconGear", [](float x, float y) {
        float d = CircleDistance(x, y, 64, 64, 34);
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * kPi / 4;
            d = std::min(d, TurnedBoxDistance(x, y, 64 + 38 * std::cos(a), 64 + 38 * std::sin(a),
                                              10, 11, 3, a));
        }
        return std::max(d, -CircleDistance(x, y, 64, 64, 14));
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Skip() {
    static const auto s = Make("IconSkip", [](float x, float y) {
        const float first = PolygonDistance(x, y, {{22, 30}, {62, 64}, {22, 98}}) - 3;
        // Its left side at 58 lies behind the first head's tip at 62, so the two heads join
        // without a slit.
        const float second = PolygonDistance(x, y, {{58, 30}, {98, 64}, {58, 98}}) - 3;
        const float bar = RoundedBoxDistance(x - 106, y - 64, 6, 34, 4);
        return std::min({first, second, bar});
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Video() {
    static const auto s = Make("IconVideo", [](float x, float y) {
        const float body = RoundedBoxDistance(x - 52, y - 64, 38, 28, 10);
        const float lens = PolygonDistance(x, y, {{86, 64}, {116, 40}, {116, 88}}) - 3;
        const float play = PolygonDistance(x, y, {{42, 48}, {68, 64}, {42, 80}}) - 1;
        return std::max(std::min(body, lens), -play);
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Close() {
    static const auto s = Make("IconClose", [](float x, float y) {
        return std::min(Line(x, y, 34, 34, 94, 94), Line(x, y, 34, 94, 94, 34));
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Star() {
    static const auto s = Make("IconStar", [](float x, float y) {
        std::vector<Vector2> points;
        for (int k = 0; k < 10; ++k) {
            const float a = kPi / 2 + static_cast<float>(k) * kPi / 5;
            // Even steps are tips and odd ones notches, 36 degrees apart. The lower tips reach
            // only about 49 below the centre, so a centre at 60 puts the star between 11 and 120.
            const float r = k % 2 == 0 ? 60.0f : 25.0f;
            points.emplace_back(64 + r * std::cos(a), 60 + r * std::sin(a));
        }
        return PolygonDistance(x, y, points) - 2;  // slightly rounded points
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::Bulb() {
    static const auto s = Make("IconBulb", [](float px, float py) {
        // Drawn a little small, then grown to fill the square as the gear does.
        constexpr float kGrow = 1.15f;
        const float x = 64 + (px - 64) / kGrow, y = 64 + (py - 64) / kGrow;
        constexpr float cx = 64, cy = 66, r = 27;
        const float globe = CircleDistance(x, y, cx, cy, r);
        const float neck = PolygonDistance(x, y, {{49, 52}, {79, 52}, {74, 40}, {54, 40}}) - 2;
        // A shine on the glass, cut out of it, so the bulb reads as glass and not a ball.
        const float shine = ArcDistance(x, y, cx, cy, 16, 3.5f, 0.55f * kPi, 0.95f * kPi);
        const float lit = std::max(std::min(globe, neck), -shine);
        const float screw = std::min(RoundedBoxDistance(x - 64, y - 33, 13, 3.5f, 3),
                                     RoundedBoxDistance(x - 64, y - 23, 9, 3.5f, 3));
        float d = std::min(lit, screw);
        for (float a : {0.5f * kPi, 0.22f * kPi, 0.78f * kPi, -0.04f * kPi, 1.04f * kPi}) {
            const float c = std::cos(a), sn = std::sin(a);
            d = std::min(
                d, SegmentDistance(x, y, cx + 36 * c, cy + 36 * sn, cx + 46 * c, cy + 46 * sn) - 5);
        }
        return d * kGrow;
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::SoundOn() {
    static const auto s = Make("IconSoundOn", [](float x, float y) {
        const float inner = ArcDistance(x, y, 62, 64, 20, 5.5f, -0.8f, 0.8f);
        const float outer = ArcDistance(x, y, 62, 64, 40, 5.5f, -0.85f, 0.85f);
        return std::min({Speaker(x, y), inner, outer});
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::SoundOff() {
    static const auto s = Make("IconSoundOff", [](float x, float y) {
        const float cross = std::min(Line(x, y, 78, 50, 106, 78), Line(x, y, 78, 78, 106, 50));
        return std::min(Speaker(x, y), cross);
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::VibrateOn() {
    static const auto s = Make("IconVibrateOn", [](float x, float y) {
        float d = Phone(x, y);
        // Shake marks: a short zigzag on each side.
        for (float side : {-1.0f, 1.0f}) {
            // `side` mirrors the mark about x 64: 30 and 20 on the left, 98 and 108 on the right,
            // clear of the phone's sides at 40 and 88.
            const float x0 = 64 + side * 34, x1 = 64 + side * 44;
            d = std::min({d, Line(x, y, x0, 84, x1, 74), Line(x, y, x1, 74, x0, 64),
                          Line(x, y, x0, 64, x1, 54), Line(x, y, x1, 54, x0, 44)});
        }
        return d;
    });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::VibrateOff() {
    static const auto s =
        Make("IconVibrateOff", [](float x, float y) { return StrikeThrough(Phone(x, y), x, y); });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::SymbolsOn() {
    static const auto s = Make("IconSymbolsOn", [](float x, float y) { return Shapes(x, y); });
    return s;
}

std::shared_ptr<Sprite> ProceduralIcons::SymbolsOff() {
    static const auto s =
        Make("IconSymbolsOff", [](float x, float y) { return StrikeThrough(Shapes(x, y), x, y); });
    return s;
}

}  // namespace Brimly::Content
