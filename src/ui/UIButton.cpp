// Press and release animations of UIButton.
#include "ui/UIButton.h"

#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Game::UI {

void UIButton::Awake() {
    Button::Awake();
    vec3Default = transform()->localScale();
    // Depth stays 1 whatever the z scale was: the press is a flat squeeze.
    vec3Scale = Vector3(0.95f * vec3Default.x, 0.95f * vec3Default.y, 1.0f);
}

void UIButton::OnPointerDown(PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    if (isScale && interactable()) ScaleTo(vec3Scale);
}

void UIButton::OnPointerUp(PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    if (isScale && interactable()) ScaleTo(vec3Default);
}

void UIButton::ScaleTo(Vector3 target) {
    scaleTween_.Kill();
    scaleTween_ = TweenEngine::Instance().Scale(transform(), target, duration).SetUpdate(true);
}

}  // namespace Game::UI
