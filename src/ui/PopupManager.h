// PopupManager: makes popups from the templates "Popups/{0}", one copy per name, and moves the
// two shared masks (the dimming mask "Popups/Mask" and the close mask "Popups/MaskClose") to
// whichever popup is on top. Popups stack by sibling order: the last child is drawn on top.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "ui/BaseManager.h"
#include "ui/PopupType.h"

namespace Game::UI {

class PopupManager : public BaseManager {
  public:
    static PopupManager* Instance() { return instance.Get(); }

    void Awake() override;
    // Popups are shown and hidden, never destroyed by the toolkit.
    void ClearAllChilds() override {}

    // The popup of that name, made on first use; a popup already made moves on top. A name
    // without a template throws std::invalid_argument and stores nothing.
    GameObject* CreatePopup(const std::string& popupName);

    // Move the masks under a popup that is being shown: its children start with the close mask,
    // then the dimming mask, then its own content.
    void ShowMask(Transform* popup);
    void ShowMaskClose(Transform* basePopup);
    // A hide animation starts: the close mask covers the popup's content until it ends.
    void OnHidePopup(PopupType popupType);
    // A popup has hidden: it goes to the bottom of the stack and the masks follow the popup
    // now on top.
    void HidePopupComplete(Transform* popup, PopupType popupType);

    GameObject* maskObject() const { return maskRef.Get(); }
    GameObject* maskCloseObject() const { return maskCloseRef.Get(); }

  private:
    static inline Ref<PopupManager> instance;

    void CreateMaskClose(Transform* basePopup);
    // Under `popup` at its local origin, whatever that popup's own placement.
    static void PlaceFirstUnder(GameObject* mask, Transform* popup);

    std::unordered_map<std::string, Ref<GameObject>> popupsDict;
    Ref<GameObject> maskRef;
    Ref<GameObject> maskCloseRef;
};

}  // namespace Game::UI
