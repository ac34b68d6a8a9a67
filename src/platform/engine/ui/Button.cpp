// Click handling of a button.
#include "platform/engine/ui/Button.h"

void Button::Press() {
    // Pointer clicks also pass through this check.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // Press gets no event data, so other buttons must be dropped here.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}
