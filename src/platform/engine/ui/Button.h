// Button: a control that calls its onClick handlers when a left press is released over it
// while it is active and interactable (the pointer dispatch decides what a click is).
// Derived buttons override the pointer calls and call these first.
#pragma once

#include "platform/engine/base/Action.h"
#include "platform/engine/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<>& onClick() { return onClick_; }

    // Clicks in code, as a pointer click would (nothing while inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    Event<> onClick_;
};
