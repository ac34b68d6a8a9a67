// Pressed state and interactability of a UI control.
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/ui/CanvasGroup.h"

// Tracks a left press from EventSystem's down and up calls, and joins the control's own switch
// with its groups.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnDisable() {
    // Disabled components get no handler calls, so a later release could not clear this.
    pointerDown_ = false;
}
