// RectTransform: the Transform of UI objects, placed by anchors inside the parent's rectangle,
// a pivot, an anchored position and a size delta.
//
// Under a RectTransform parent of rectangle P (in the parent's local space):
//   anchor box  = P.min + anchorMin * P.size  ..  P.min + anchorMax * P.size
//   size        = (anchorMax - anchorMin) * P.size + sizeDelta
//   localPosition.xy = anchor box min + (anchor box size) * pivot + anchoredPosition
//   rect        = (-pivot * size, size), in the object's own local space.
// Without a RectTransform parent (a canvas root) the size is sizeDelta and localPosition is free.
#pragma once

#include <array>

#include "platform/engine/scene/Transform.h"

class RectTransform : public Transform {
  public:
    RectTransform();

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 v);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void anchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 v) { sizeDelta_ = v; }

    // Size and placement of the rectangle in this object's local space.
    Rect rect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // Sets the size along one axis (0 = horizontal, 1 = vertical) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The parent's rectangle, or nullptr when the parent is not a RectTransform.
    const RectTransform* parentRect() const;

  private:
    friend class Transform;
    Vector2 LocalXY() const;
    void SetLocalXY(Vector2 xy);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
};
