// BasePopup: the base component of a popup. Init() shows it with its background scaling in and
// the whole popup fading in; Hide() plays the reverse and then hides it. Both run on real time,
// so they play while the game time scale is 0. A modal popup (POPUP) takes the shared masks
// from PopupManager when it is enabled and hands them on when it has hidden; a PopupManager
// must exist by then.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui/PopupType.h"

namespace Game::UI {

class BasePopup : public Component {
  public:
    virtual void Init();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Hooks for derived popups, run at the start step and at destruction.
    virtual void AddListener() {}
    virtual void RemoveListener() {}
    void OnEnable() override;
    void OnDisable() override {}
    virtual void Hide();
    virtual void PopupScaleShow();
    virtual void PopupScaleHide();

    // A hide animation is running (the close mask covers the content).
    bool hiding() const { return hiding_; }

  protected:
    // Without it the popup neither animates nor fades.
    Ref<Transform> bgScale;
    Ease animShow = Ease::Linear;
    Ease animHide = Ease::Linear;
    float animDuration = 0.3f;

  public:
    PopupType popupType = PopupType::POPUP;

  protected:
    Vector3 customScale = Vector3(1.5f, 1.5f, 1.5f);

  private:
    float AlphaValue() const { return alphaValue; }
    void AlphaValue(float value);
    // Ends a running show or hide so the new one owns the background and the fade.
    void StopAnimations();
    void FinishHide();

    Ref<CanvasGroup> canvasGroup;
    float alphaValue = 0.0f;
    bool hiding_ = false;
};

}  // namespace Game::UI
