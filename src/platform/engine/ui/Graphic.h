// Graphic: the base of the UI elements that are drawn on a canvas (Image, Text). It holds the
// colour and whether the element catches pointers (raycastTarget); the element's rectangle is
// its object's RectTransform.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool v) { raycastTarget_ = v; }

    // The object's RectTransform, or nullptr on an object made without one.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above the object, or nullptr.
    Canvas* canvas() const;
    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color drawColor() const;

    // Whether a screen point falls inside the element's rectangle (its canvas's mapping to the
    // screen applied).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

  private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};
