// RectTransform: anchor arithmetic between a UI object and its parent's rectangle.
#include "platform/engine/scene/RectTransform.h"

// Works out a UI object's rectangle and local x, y from its anchors on each call, with nothing
// cached, so a change in a parent's size shows at the next read. rect() recurses up through
// RectTransform parents until one has no such parent and uses sizeDelta_ alone. The isRect_ flag
// set here makes Transform::localPosition go through LocalXY and SetLocalXY.
RectTransform::RectTransform() {
    isRect_ = true;
}

void RectTransform::anchorMin(Vector2 v) {
    anchorMin_ = v;
}
void RectTransform::anchorMax(Vector2 v) {
    anchorMax_ = v;
}

// Like a script assignment in Unity: the pivot point stays put and the rectangle moves.
void RectTransform::pivot(Vector2 v) {
    pivot_ = v;
}

const RectTransform* RectTransform::parentRect() const {
    const Transform* p = parent();
    return p && p->isRect() ? static_cast<const RectTransform*>(p) : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (const RectTransform* p = parentRect()) {
        Vector2 ps = p->rect().size();
        size.x += (anchorMax_.x - anchorMin_.x) * ps.x;
        size.y += (anchorMax_.y - anchorMin_.y) * ps.y;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalXY() const {
    const RectTransform* p = parentRect();
    if (!p) return {localPosition_.x, localPosition_.y};
    Rect pr = p->rect();
    Vector2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vector2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {amin.x + (amax.x - amin.x) * pivot_.x + anchoredPosition_.x,
            amin.y + (amax.y - amin.y) * pivot_.y + anchoredPosition_.y};
}

void RectTransform::SetLocalXY(Vector2 xy) {
    if (!parentRect()) {
        localPosition_.x = xy.x;
        localPosition_.y = xy.y;
        return;
    }
    // Removing the current offset leaves the anchor reference point, which does not depend on
    // anchoredPosition_. With the reference at 50, an xy of 80 stores 30.
    Vector2 reference = LocalXY() - anchoredPosition_;
    anchoredPosition_ = xy - reference;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<std::size_t>(i)];
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 ps;
    if (const RectTransform* p = parentRect()) ps = p->rect().size();
    // Takes off the stretched share that rect() adds back: anchors 0 to 1 under a parent 800 wide
    // turn a size of 600 into a delta of -200. An axis other than 0 counts as vertical.
    if (axis == 0)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * ps.x;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * ps.y;
}
