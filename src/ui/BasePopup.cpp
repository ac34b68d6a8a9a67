// Show and hide animations of a popup and its part in the mask protocol of PopupManager.
#include "ui/BasePopup.h"

#include <stdexcept>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "ui/PopupManager.h"

namespace Game::UI {

namespace {

// Looked up on each call and never cached, so a popup reaches whichever manager is current; throws
// when there is none.
PopupManager& Manager() {
    PopupManager* manager = PopupManager::Instance();
    if (!manager) throw std::logic_error("BasePopup: no PopupManager has come to life yet");
    return *manager;
}

}  // namespace

void BasePopup::Awake() {
    // Without a background no group is added, so the null checks on canvasGroup below also skip
    // the fade.
    if (bgScale) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
}

void BasePopup::Start() {
    AddListener();
}

void BasePopup::OnDestroy() {
    RemoveListener();
}

void BasePopup::OnEnable() {
    if (popupType != PopupType::POPUP) return;
    // Each call makes its mask the first child, so the order matters: the close mask, placed
    // second, ends up at index 0 with the dimming mask at 1.
    Manager().ShowMask(transform());
    Manager().ShowMaskClose(transform());
}

void BasePopup::Init() {
    PopupScaleShow();
}

void BasePopup::Hide() {
    PopupScaleHide();
}

void BasePopup::AlphaValue(float value) {
    alphaValue = value;
    if (canvasGroup) canvasGroup->alpha(value);
}

void BasePopup::StopAnimations() {
    // The scale tween is keyed to the background and the fade to this popup, so both targets must
    // be killed.
    if (bgScale) TweenEngine::Instance().KillTweensOf(bgScale.Get());
    TweenEngine::Instance().KillTweensOf(this);
    if (hiding_ && popupType == PopupType::POPUP) {
        // A show cut the hide short: the masks go back under this popup, close mask first.
        Manager().ShowMask(transform());
        Manager().ShowMaskClose(transform());
    }
    hiding_ = false;
}

void BasePopup::PopupScaleShow() {
    if (!bgScale) return;
    StopAnimations();
    auto& tweens = TweenEngine::Instance();
    // The background shrinks into place: with the defaults it goes from 1.5 to 1 in 0.3 seconds.
    bgScale->localScale(customScale);
    tweens.Scale(bgScale.Get(), 1.0f, animDuration).SetEase(animShow).SetUpdate(true);
    if (canvasGroup) {
        canvasGroup->alpha(0.0f);
        tweens
            .To(
                this, [this] { return AlphaValue(); }, [this](float v) { AlphaValue(v); }, 1.0f,
                animDuration)
            .SetEase(animShow)
            .SetUpdate(true);
    }
}

void BasePopup::PopupScaleHide() {
    if (!bgScale) {
        FinishHide();
        return;
    }
    StopAnimations();
    // Set only after StopAnimations(), which clears the flag and would take it for an interrupted
    // hide.
    hiding_ = true;
    Manager().OnHidePopup(popupType);
    auto& tweens = TweenEngine::Instance();
    Ref<BasePopup> self(this);
    tweens.Scale(bgScale.Get(), 0.0f, animDuration)
        .SetEase(animHide)
        .SetUpdate(true)
        .OnComplete([self] {
            // The popup may be gone when the tween ends, so the reference is tested first.
            if (self) self->FinishHide();
        });
    if (canvasGroup) {
        canvasGroup->alpha(1.0f);
        tweens
            .To(
                this, [this] { return AlphaValue(); }, [this](float v) { AlphaValue(v); }, 0.0f,
                animDuration)
            .SetEase(animHide)
            .SetUpdate(true);
    }
}

void BasePopup::FinishHide() {
    hiding_ = false;
    // Runs before deactivation, so masks that pass to another popup have already left this object
    // when it goes inactive.
    Manager().HidePopupComplete(transform(), popupType);
    gameObject()->SetActive(false);
}

}  // namespace Game::UI
