// SpriteRenderer: draws a sprite at its object's transform, tinted by `color`, mirrored on
// request, at its sorting order.
#pragma once

#include <memory>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"

class SpriteRenderer : public Renderer {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void flipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void flipY(bool f) { flipY_ = f; }

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};
