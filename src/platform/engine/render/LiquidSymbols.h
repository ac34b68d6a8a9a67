// Shapes drawn on liquid so that colours can be told apart without seeing colour: a circle, a
// triangle, a star... one per palette colour. Each shape is a few simple pieces in a unit box
// (x and y from -1 to 1, y up) that a backend fills or strokes in one ink; pieces may overlap,
// so the ink is drawn opaque.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/base/Math.h"

struct SymbolPiece {
    enum class Kind { Fill, Stroke, StrokeClosed };
    Kind kind = Kind::Fill;
    // Fill: a convex polygon; Stroke: a polyline of `width` units.
    std::vector<Vector2> points;
    float width = 0.0f;
};

class LiquidSymbols {
  public:
    // Distinct shapes; a symbol id at or beyond this (or below 0) draws nothing.
    static constexpr int kCount = 20;

    // The pieces of symbol `id`; empty for an id outside 0 .. kCount - 1.
    static std::span<const SymbolPiece> Pieces(int id);
    // The radius of the symbol on a band of liquid `thickness` deep (measured along the
    // surface's normal) in a column `width` wide, in the same units.
    static float Radius(float thickness, float width) {
        return thickness * 0.36f < width * 0.3f ? thickness * 0.36f : width * 0.3f;
    }
    // Where the symbol of a layer from `bottom` to `top` (fractions of the column's height) sits
    // in an upright column of `size` (local units, centred, round at the bottom): the layer's
    // middle, raised where needed to the round bottom's centre, so no part of the symbol is
    // cut by the glass.
    static Vector2 UprightCentre(Vector2 size, float bottom, float top) {
        const float middle = -size.y * 0.5f + size.y * (bottom + top) * 0.5f;
        const float lowest = -size.y * 0.5f + size.x * 0.5f;
        return {0.0f, middle > lowest ? middle
                                      : (lowest < -size.y * 0.5f + size.y * top ? lowest : middle)};
    }
    // The ink a symbol is drawn in on `liquid`: dark on light liquid, light on dark, a shade of
    // the liquid's own hue so that it reads as part of it.
    static Color InkOn(Color liquid);
};
