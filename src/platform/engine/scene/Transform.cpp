// Transform: hierarchy edits and the local / world conversions.
#include "platform/engine/scene/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"

// Keeps parent pointers and child lists in step, and derives world values by walking the parent
// chain on each call. SetParent drives reparenting: it checks the request, takes the world values,
// runs Detach and AttachTo, restores the world pose if asked, then has the Engine activate or
// deactivate the object if its effective state changed. Positions go through localPosition, which
// hands x and y to RectTransform when isRect_ is set.
Transform::Transform() {
    isTransform_ = true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform::GetChild: index " + std::to_string(index) +
                                " outside 0.." + std::to_string(childCount() - 1));
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots count in creation order among the roots of their scene, as far as we track.
        int i = 0;
        for (const auto& go : GameObject::All()) {
            if (!go || go->transform_->parent_) continue;
            if (go->transform_ == this) return i;
            ++i;
        }
        return 0;
    }
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Erasing first makes index count among the remaining siblings. Moving A to 2 in A, B, C
    // leaves B, C, then inserts at the end. SetAsLastSibling passes 3 here, which the clamp brings
    // down to 2.
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    auto slash = childName.find('/');
    std::string head = childName.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return c;
        // A miss below one child moves on to the next child of the same name, so "a/b" is found
        // even if only the second "a" holds a "b".
        if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::AttachTo(Transform* parent, int index) {
    parent_ = parent;
    auto& sib = parent->children_;
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // A new root keeps the scene of the tree it left.
    gameObject()->sceneHandle_ = parent_->root()->gameObject()->sceneHandle_;
    // Cleared last, because the sibling list and the scene handle above are both reached through
    // parent_.
    parent_ = nullptr;
}

// Each SetParent call erases the child from children_, which ends the loop and rules out iterating
// over the list. Children become roots in last to first order and keep their world placement.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Engine& e = Engine::Current();
    if (e.walkingHierarchy())
        throw std::logic_error(
            "Transform::SetParent on \"" + gameObject()->name() +
            "\" while objects are being destroyed; wrap it in Engine::Current().Defer(...)");
    if (parent == parent_) return;
    // IsChildOf counts the object itself, so this also rejects parenting an object to itself.
    if (parent && parent->IsChildOf(this))
        throw std::logic_error("Transform::SetParent would make \"" + gameObject()->name() +
                               "\" its own ancestor");
    if (parent && parent->gameObject()->dead_)
        throw std::logic_error("Transform::SetParent under an object that is being destroyed");

    // Must be read before Detach, since all three are computed through the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Detach();
    if (parent) AttachTo(parent, parent->childCount());
    if (worldPositionStays) {
        rotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent scale of 4 becomes 0.5. On an axis where the parent
        // scale is 0 no local value can restore it, so the world scale is stored undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        position(worldPos);
    }

    GameObject* go = gameObject();
    // A root depends on its own flag alone. The Engine is called only when the result differs from
    // the current state, so a move between two active parents triggers neither call.
    bool shouldBeActive =
        go->activeSelf() && (!parent || parent->gameObject()->activeInHierarchy());
    if (shouldBeActive && !go->activeInHierarchy())
        e.Activate(go);
    else if (!shouldBeActive && go->activeInHierarchy())
        e.Deactivate(go);
}

Vector3 Transform::localPosition() const {
    if (isRect_) {
        Vector2 xy = static_cast<const RectTransform*>(this)->LocalXY();
        return {xy.x, xy.y, localPosition_.z};
    }
    return localPosition_;
}

void Transform::localPosition(Vector3 p) {
    if (isRect_) {
        static_cast<RectTransform*>(this)->SetLocalXY({p.x, p.y});
        localPosition_.z = p.z;
        return;
    }
    localPosition_ = p;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset, and the result is a point in the parent's space. Without
    // rotation, local 1 at scale 2 and offset 10 gives 12; a root at scale 3 and offset 1 makes it
    // 37.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition();
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the root down, so the parent's step comes first: 37 goes back to
    // 12, then to 1. An axis with scale 0 has no inverse and yields 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = localRotation_.Inverse() * (p - localPosition());
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Leaves out the position at each level, so moving an object or its parents does not change
    // the result.
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    Vector3 r = localRotation_.Inverse() * v;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void Transform::position(Vector3 p) {
    localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(Quaternion q) {
    // rotation() is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up in the stored value.
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}
