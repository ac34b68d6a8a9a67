// Transform: an object's place in the hierarchy (parent, ordered children) and its local
// position, rotation and scale, with the world-space views derived from the parent chain.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"

class Transform : public Component {
  public:
    Transform();

    Transform* parent() const { return parent_; }
    // True for a RectTransform.
    bool isRect() const { return isRect_; }
    // Reparents (nullptr makes it a root). With worldPositionStays the world position, rotation
    // and (as far as it can be expressed) scale are kept; otherwise the local values are.
    // Throws std::logic_error when it would make a cycle, or while the engine is walking the
    // hierarchy (OnEnable / OnDisable / OnDestroy during activation or destruction): use
    // Engine::Current().Defer(...) there.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void parent(Transform* p) { SetParent(p, true); }
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for a bad index.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range, like Unity
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;  // true for itself too
    // A direct child by name, or a path of names separated by '/'; nullptr if none.
    Transform* Find(const std::string& childName) const;
    void DetachChildren();

    Vector3 localPosition() const;
    void localPosition(Vector3 p);
    Vector3 position() const;
    void position(Vector3 p);

    Quaternion localRotation() const { return localRotation_; }
    void localRotation(Quaternion q) { localRotation_ = q.normalized(); }
    Quaternion rotation() const;
    void rotation(Quaternion q);
    // Degrees in [0, 360), as Unity reports them.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }

    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 s) { localScale_ = s; }
    // Product of the scales up the chain; exact unless rotated parents scale non-uniformly.
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 delta) { localPosition(localPosition() + delta); }
    void Rotate(Vector3 eulers) { localRotation(localRotation_ * Quaternion::Euler(eulers)); }

  protected:
    // RectTransform derives the local x, y from its anchors; this is the stored part.
    Vector3 localPosition_;
    bool isRect_ = false;

  private:
    friend class GameObject;
    friend class Engine;

    void AttachTo(Transform* parent, int index);
    void Detach();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};
