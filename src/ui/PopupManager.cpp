// The popup stack and its shared masks.
#include "ui/PopupManager.h"

#include <stdexcept>

#include "platform/engine/scene/Resources.h"
#include "ui/BasePopup.h"

namespace Game::UI {

namespace {

GameObject* InstantiateFrom(const std::string& path, Transform* parent, const char* caller) {
    ObjectTemplate res = Resources::Load(path);
    if (!res) {
        throw std::invalid_argument(std::string(caller) + ": no template at \"" + path + "\"");
    }
    return res.Instantiate(parent);
}

}  // namespace

void PopupManager::Awake() {
    BaseManager::Awake();
    instance = this;
}

GameObject* PopupManager::CreatePopup(const std::string& popupName) {
    auto it = popupsDict.find(popupName);
    if (it != popupsDict.end() && it->second) {
        it->second->transform()->SetAsLastSibling();
        return it->second.Get();
    }
    GameObject* popup =
        InstantiateFrom("Popups/" + popupName, Group.Get(), "PopupManager::CreatePopup");
    popupsDict[popupName] = popup;
    return popup;
}

void PopupManager::PlaceFirstUnder(GameObject* mask, Transform* popup) {
    Transform* t = mask->transform();
    // Local placement is kept: a mask moving between popups at different places stays on its
    // new popup instead of where the old one was.
    t->SetParent(popup, false);
    t->localScale(Vector3::one());
    t->localPosition(Vector3::zero());
    t->SetAsFirstSibling();
}

void PopupManager::ShowMask(Transform* popup) {
    if (!maskRef) maskRef = InstantiateFrom("Popups/Mask", popup, "PopupManager::ShowMask");
    PlaceFirstUnder(maskRef.Get(), popup);
}

void PopupManager::CreateMaskClose(Transform* basePopup) {
    if (!maskCloseRef) {
        maskCloseRef =
            InstantiateFrom("Popups/MaskClose", basePopup, "PopupManager::ShowMaskClose");
    }
}

void PopupManager::ShowMaskClose(Transform* basePopup) {
    CreateMaskClose(basePopup);
    PlaceFirstUnder(maskCloseRef.Get(), basePopup);
}

void PopupManager::OnHidePopup(PopupType popupType) {
    if (popupType == PopupType::POPUP && maskCloseRef)
        maskCloseRef->transform()->SetAsLastSibling();
}

void PopupManager::HidePopupComplete(Transform* popup, PopupType popupType) {
    if (popupType == PopupType::POPUP && maskCloseRef)
        maskCloseRef->transform()->SetAsFirstSibling();
    popup->SetAsFirstSibling();
    if (popupType != PopupType::POPUP) return;
    // Shown or not: a popup hidden through Hide() has just gone to the bottom, so the top is
    // the one the player sees unless every popup is hidden (then the masks are not drawn).
    // The stack searched is Group, where CreatePopup makes the popups; it is the manager's own
    // transform unless the scene gives the popups a parent of their own, and then the
    // manager's children hold no popup for the masks to follow.
    Transform* group = Group.Get();
    for (int i = group->childCount() - 1; i >= 0; --i) {
        Transform* child = group->GetChild(i);
        auto* base = child->gameObject()->GetComponent<BasePopup>();
        if (!base || base->popupType != PopupType::POPUP) continue;
        if (maskRef) PlaceFirstUnder(maskRef.Get(), child);
        if (maskCloseRef) PlaceFirstUnder(maskCloseRef.Get(), child);
        return;
    }
}

}  // namespace Game::UI
