// LineRenderer: a band along a polyline of world points, as wide at each point as its width
// there says (world units), in its material's colour times its own, with round ends; drawn at
// its sorting layer and order. Poured liquid, a trail: anything whose shape is a path.
#pragma once

#include <vector>

#include "platform/engine/render/Renderer.h"

class LineRenderer : public Renderer {
  public:
    struct Point {
        Vector3 position;
        float width = 0.1f;
    };

    const std::vector<Point>& points() const { return points_; }
    void points(std::vector<Point> p) { points_ = std::move(p); }
    void Clear() { points_.clear(); }
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    // The liquid's symbol (LiquidSymbols) carried down the line in beads; -1 none.
    int symbol() const { return symbol_; }
    void symbol(int s) { symbol_ = s; }

  private:
    std::vector<Point> points_;
    Color color_ = Color::white();
    int symbol_ = -1;
};
