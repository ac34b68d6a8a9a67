// Sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit): the
// picture that sprite renderers and UI images show. Shared by value of its pointer.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Texture2D.h"

class Sprite {
  public:
    // Unity's Sprite.Create: `rect` in texture pixels, `pivot` as a fraction of the rectangle.
    // Throws std::invalid_argument without a texture, for a rectangle outside it, or for
    // pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = "");
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture,
                                          std::string name = "");

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // World size when drawn at scale 1.
    Vector2 size() const { return rect_.size() / pixelsPerUnit_; }

  private:
    Sprite() = default;

    std::string name_;
    std::shared_ptr<const Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};
