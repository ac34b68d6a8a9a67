// CanvasGroup: an alpha, interactable and raycast switch over an object and everything below
// it. Groups multiply down the hierarchy until one that ignores its parents' groups; a group
// that is disabled counts for nothing.
#pragma once

#include "platform/engine/scene/Component.h"

class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    void alpha(float a);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void interactable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void blocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void ignoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // What the groups at and above `go` make of it.
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};
