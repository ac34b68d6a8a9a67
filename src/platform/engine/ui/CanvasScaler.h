// CanvasScaler: sets how many screen pixels one canvas unit takes on the canvas of its object,
// so a layout made for one screen size fits others.
//
// ScaleWithScreenSize with MatchWidthOrHeight blends the width and height ratios in log space:
//   scale = 2 ^ lerp(log2(W / refW), log2(H / refH), match)
// so match 0 fits the width, 1 the height, 0.5 halfway; Expand takes the smaller ratio (the
// whole reference area stays visible), Shrink the larger one.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    // Every change refits the canvas on this object at once (and the engine refits every root
    // before drawing, for screen changes).
    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void uiScaleMode(ScaleMode m);
    // ConstantPixelSize: the scale itself.
    float scaleFactor() const { return scaleFactor_; }
    void scaleFactor(float s);  // at least 0.01
    Vector2 referenceResolution() const { return referenceResolution_; }
    void referenceResolution(Vector2 r);  // each side at least 1e-5
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void screenMatchMode(ScreenMatchMode m);
    float matchWidthOrHeight() const { return match_; }
    void matchWidthOrHeight(float m);  // clamped to 0..1
    // Sprite pixels per canvas unit, for the backend's sprite sizes.
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void referencePixelsPerUnit(float p) { referencePixelsPerUnit_ = p; }

    // Screen pixels per canvas unit for a screen area of this size.
    float ScaleFor(Vector2 screenSize) const;

    void OnEnable() override { Refit(); }
    void OnDisable() override { Refit(); }

  private:
    void Refit();

    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
};
