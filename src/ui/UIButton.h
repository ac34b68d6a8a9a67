// UIButton: a button that shrinks a little while it is held down. The press animation runs on
// real time, so buttons answer while the game is paused with a time scale of 0.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Button.h"

namespace Game::UI {

class UIButton : public Button {
  public:
    bool isScale = true;
    Vector3 vec3Default;
    Vector3 vec3Scale;
    float duration = 0.1f;

    void Awake() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

  private:
    void ScaleTo(Vector3 target);

    // Only our own tween is replaced; other tweens on the button (a pulsing hint) go on.
    Tween scaleTween_;
};

}  // namespace Game::UI
