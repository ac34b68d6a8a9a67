// The tutorial's opacity signal applied to a mask's picture.
#include "ui/Mask.h"

#include "common/Events.h"
#include "common/Server.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::UI {

void Mask::Awake() {
    img = GetComponent<Image>();
    if (!img) return;
    defaultColor = img->color();
    hideColor = defaultColor;
    hideColor.a = 0.0f;
}

void Mask::OnEnable() {
    Common::Server::Get<::OnOpacityMaskChanged>()->AddListener({this, &Mask::OnOpacityMaskChanged});
}

void Mask::OnDisable() {
    // A newly made handler equal to the one added takes it off.
    Common::Server::Get<::OnOpacityMaskChanged>()->RemoveListener(
        {this, &Mask::OnOpacityMaskChanged});
}

void Mask::OnOpacityMaskChanged(bool value) {
    if (img) img->color(value ? defaultColor : hideColor);
}

}  // namespace Game::UI
