// Mask: makes the picture on its object transparent while the tutorial shows its backdrop with
// a hole, and restores its colour when the plain backdrop returns (OnOpacityMaskChanged).
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/Image.h"

namespace Game::UI {

class Mask : public Component {
  public:
    void Awake() override;
    // Listens only while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnOpacityMaskChanged(bool value);

    Ref<Image> img;
    Color defaultColor;
    Color hideColor;
};

}  // namespace Game::UI
