// Sprite: a rectangle of a texture with a pivot, a scale (pixels per world unit) and borders:
// the picture that sprite renderers and UI images show. Shared by value of its pointer. The
// borders (in texture pixels) mark the edges that a Sliced or Tiled image keeps at their size
// while the middle stretches or repeats.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Texture2D.h"

// Unity's Vector4 border order: left, bottom, right, top.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool any() const { return left > 0.0f || bottom > 0.0f || right > 0.0f || top > 0.0f; }
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
  public:
    // Unity's Sprite.Create: `rect` in texture pixels, `pivot` as a fraction of the rectangle.
    // Throws std::invalid_argument without a texture, for a rectangle outside it, or for
    // pixelsPerUnit <= 0, and for borders below 0 or wider or taller together than the rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = "",
                                          SpriteBorder border = {});
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture,
                                          std::string name = "");

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SpriteBorder border() const { return border_; }
    // World size when drawn at scale 1.
    Vector2 size() const { return rect_.size() / pixelsPerUnit_; }

  private:
    Sprite() = default;

    std::string name_;
    std::shared_ptr<const Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    SpriteBorder border_;
};
