// Selectable: the base of UI controls that react to the pointer (Button): the interactable
// switch, combined with the canvas groups above, and whether a pointer holds it down.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/ui/EventSystem.h"

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable() const { return interactable_; }
    void interactable(bool v) { interactable_ = v; }
    // The switch, and every canvas group above allows interaction.
    bool IsInteractable() const;
    // A left press is on it and not yet released.
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

  private:
    bool interactable_ = true;
    bool pointerDown_ = false;
};
