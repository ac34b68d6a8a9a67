// The symbol shapes. Small pictures must still read at a dozen pixels, so the shapes differ in
// outline first (round, pointed, square, crossed, hollow) and in detail second.
#include "platform/engine/render/LiquidSymbols.h"

#include <array>
#include <cmath>

namespace {

using Kind = SymbolPiece::Kind;

// Builds a table of symbol shapes from a few polygon helpers and picks the ink to draw them in.
// Pieces builds the table on its first call and afterwards hands out views into it, so callers own
// nothing and the views stay valid until the program ends. Filled pieces must be convex, so shapes
// with notches are put together from several overlapping or touching pieces, and hollow ones are
// closed strokes.
std::vector<Vector2> Regular(int sides, float radius, float turnDegrees, Vector2 centre = {}) {
    std::vector<Vector2> out;
    for (int i = 0; i < sides; ++i) {
        // Angles run counter-clockwise from +x: five sides turned by 90 put the first point at the
        // top and the next at 162 degrees.
        const float a = (turnDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
                        Mathf::Deg2Rad;
        out.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
    }
    return out;
}

SymbolPiece Fill(std::vector<Vector2> points) {
    return {Kind::Fill, std::move(points), 0.0f};
}
SymbolPiece Disc(Vector2 centre, float radius) {
    // Twenty sides stay within about 1.2% of the radius of a true circle.
    return Fill(Regular(20, radius, 0.0f, centre));
}
SymbolPiece Box(float x0, float y0, float x1, float y1) {
    return Fill({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}
SymbolPiece Line(std::vector<Vector2> points, float width, bool closed) {
    // A closed stroke joins the last point to the first, so the first is not repeated in the list.
    return {closed ? Kind::StrokeClosed : Kind::Stroke, std::move(points), width};
}
// A bar of `width` from a to b.
SymbolPiece Bar(Vector2 a, Vector2 b, float width) {
    Vector2 d = b - a;
    const float len = d.magnitude();
    // a and b must differ, or this divides by zero.
    d = d / len;
    const Vector2 n(-d.y * width * 0.5f, d.x * width * 0.5f);
    // The corners go round the outline in order; swapping the last two would make the edges cross.
    return Fill({a + n, a - n, b - n, b + n});
}

std::vector<SymbolPiece> Star() {
    // A five-pointed star: the inner pentagon and one triangle per point, overlapping it.
    std::vector<SymbolPiece> pieces;
    const auto outer = Regular(5, 1.0f, 90.0f, {0, -0.08f});
    const auto inner = Regular(5, 0.42f, 126.0f, {0, -0.08f});
    // Slightly larger than the 0.42 ring the triangles stand on, so they overlap it and no seam
    // shows between the pieces.
    pieces.push_back(Fill(Regular(5, 0.44f, 126.0f, {0, -0.08f})));
    // Inner corner i lies 36 degrees past tip i, and i + 4 modulo 5 is the corner before it. Tip 0
    // at 90 degrees thus stands between corner 4 at 54 and corner 0 at 126.
    for (int i = 0; i < 5; ++i)
        pieces.push_back(
            Fill({outer[static_cast<std::size_t>(i)], inner[static_cast<std::size_t>((i + 4) % 5)],
                  inner[static_cast<std::size_t>(i)]}));
    return pieces;
}

std::array<std::vector<SymbolPiece>, LiquidSymbols::kCount> Build() {
    // The index is the symbol's id, so moving an entry changes what existing ids draw. kCount
    // sizes the array and must grow with any shape added past the end.
    std::array<std::vector<SymbolPiece>, LiquidSymbols::kCount> s;
    s[0] = {Disc({0, 0}, 0.64f)};                                                   // circle
    s[1] = {Fill({{0, 0.95f}, {-0.95f, -0.72f}, {0.95f, -0.72f}})};                 // triangle
    s[2] = {Box(-0.84f, -0.84f, 0.84f, 0.84f)};                                     // square
    s[3] = {Fill({{0, 1}, {-0.9f, 0}, {0, -1}, {0.9f, 0}})};                        // diamond
    s[4] = Star();                                                                  // star
    s[5] = {Box(-0.92f, -0.26f, 0.92f, 0.26f), Box(-0.26f, -0.92f, 0.26f, 0.92f)};  // plus
    s[6] = {Bar({-0.72f, -0.72f}, {0.72f, 0.72f}, 0.5f),                            // cross
            Bar({-0.72f, 0.72f}, {0.72f, -0.72f}, 0.5f)};
    // The stroke is centred on the outline: radius 0.68 and width 0.36 cover about 0.5 to 0.86.
    s[7] = {Line(Regular(20, 0.68f, 0.0f), 0.36f, true)};                     // ring
    s[8] = {Fill({{0, -0.95f}, {0.95f, 0.72f}, {-0.95f, 0.72f}})};            // triangle down
    s[9] = {Box(-0.9f, 0.3f, 0.9f, 0.74f), Box(-0.9f, -0.74f, 0.9f, -0.3f)};  // equals
    s[10] = {Disc({0, 0.5f}, 0.4f), Disc({0, -0.5f}, 0.4f)};                  // two dots
    s[11] = {Line({{-0.66f, -0.66f}, {0.66f, -0.66f}, {0.66f, 0.66f}, {-0.66f, 0.66f}}, 0.34f,
                  true)};                                              // hollow square
    s[12] = {Disc({-0.42f, 0.3f}, 0.46f), Disc({0.42f, 0.3f}, 0.46f),  // heart
             Fill({{-0.86f, 0.14f}, {0.86f, 0.14f}, {0, -0.92f}})};
    s[13] = {Disc({0, 0.52f}, 0.34f), Disc({-0.55f, -0.42f}, 0.34f),  // three dots
             Disc({0.55f, -0.42f}, 0.34f)};
    s[14] = {Box(-0.26f, -0.95f, 0.26f, 0.95f)};           // bar
    // Two triangles that meet at the origin, as one outline through all the corners would not be
    // convex.
    s[15] = {Fill({{-0.8f, 0.9f}, {0.8f, 0.9f}, {0, 0}}),  // hourglass
             Fill({{0, 0}, {0.8f, -0.9f}, {-0.8f, -0.9f}})};
    s[16] = {Line({{-0.8f, -0.45f}, {0, 0.45f}, {0.8f, -0.45f}}, 0.42f, false)};  // chevron
    // Thirteen points from 0 to 180 degrees; the edge back to the first makes the flat side at y =
    // -0.4, and the top reaches 0.5.
    s[17] = {Fill([] {                                                            // half disc
        std::vector<Vector2> p;
        for (int i = 0; i <= 12; ++i) {
            const float a = Mathf::PI * static_cast<float>(i) / 12.0f;
            p.emplace_back(0.9f * std::cos(a), -0.4f + 0.9f * std::sin(a));
        }
        return p;
    }())};
    s[18] = {Line({{0, 0.9f}, {-0.7f, 0}, {0, -0.9f}, {0.7f, 0}}, 0.32f, true)};  // hollow diamond
    s[19] = {Fill(Regular(6, 0.85f, 0.0f))};                                      // hexagon
    return s;
}

}  // namespace

std::span<const SymbolPiece> LiquidSymbols::Pieces(int id) {
    // Initialised once even when threads race to the first call, as the language guarantees for
    // local statics.
    static const auto shapes = Build();
    if (id < 0 || id >= kCount) return {};
    return shapes[static_cast<std::size_t>(id)];
}

Color LiquidSymbols::InkOn(Color liquid) {
    // The weights add up to 1, with green counting most. Pure green gives 0.7152 and the dark ink
    // (0, 0.18, 0); pure blue gives 0.0722 and the light ink (0.88, 0.88, 1).
    const float luminance = 0.2126f * liquid.r + 0.7152f * liquid.g + 0.0722f * liquid.b;
    if (luminance > 0.4f) return {liquid.r * 0.18f, liquid.g * 0.18f, liquid.b * 0.18f, 1.0f};
    const Color light = Color::Lerp(liquid, Color::white(), 0.88f);
    // Alpha is set to 1 whatever the liquid's own, so overlapping pieces do not show through each
    // other.
    return {light.r, light.g, light.b, 1.0f};
}
