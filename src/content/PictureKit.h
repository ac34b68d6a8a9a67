// Tools the procedural pictures share: signed distances of simple shapes (negative inside, in
// pixels), their one-pixel coverage for smooth edges, and painting a texture from a colour
// function of the pixel centre (origin bottom left, y up).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"

namespace Brimly::Content::PictureKit {

// Coverage of a shape from its signed distance over one pixel.
float Cover(float distance);
float Smooth(float edge0, float edge1, float x);

float CircleDistance(float x, float y, float cx, float cy, float r);
float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius);
// A box centred on (cx, cy) turned by `angle` radians.
float TurnedBoxDistance(float x, float y, float cx, float cy, float halfW, float halfH,
                        float radius, float angle);
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);
// A ring of radius r and half width w between angles a0 < a1 (radians), with round ends.
float ArcDistance(float x, float y, float cx, float cy, float r, float w, float a0, float a1);
// Any simple polygon, points in order.
float PolygonDistance(float x, float y, const std::vector<Vector2>& points);

Color White(float alpha);
// `top` over `below` by its alpha.
Color Over(Color below, Color top);

// The texture is painted when first read (see Texture2D::PaintLater), so `at` is kept until
// then and must own what it reads.
std::shared_ptr<Texture2D> Paint(int w, int h, const char* name,
                                 std::function<Color(float, float)> at);
// A white picture whose alpha is the coverage of the shape `distance` describes.
std::shared_ptr<Sprite> WhiteShape(int size, const char* name,
                                   std::function<float(float, float)> distance);

}  // namespace Brimly::Content::PictureKit
