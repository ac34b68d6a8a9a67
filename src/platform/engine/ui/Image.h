// Image: a UI picture (a sprite, or a plain rectangle without one) in the element's
// rectangle, tinted by its colour; a filled image shows only `fillAmount` of itself, growing
// from `fillOrigin` by `fillMethod`.
#pragma once

#include <memory>

#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Graphic.h"

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values for Horizontal (Left, Right) and Vertical (Bottom, Top) fills; radial
    // fills count the corners / edges from the bottom (left) counter-clockwise, as Unity does.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Type type() const { return type_; }
    void type(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void fillOrigin(int o) { fillOrigin_ = o; }
    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float a);
    bool fillClockwise() const { return fillClockwise_; }
    void fillClockwise(bool c) { fillClockwise_ = c; }
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool p) { preserveAspect_ = p; }

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};
