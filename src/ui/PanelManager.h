// PanelManager: makes panels from the templates "Panels/{0}", one copy per name, stacked by
// sibling order like popups but without masks.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "ui/BaseManager.h"

namespace Game::UI {

class PanelManager : public BaseManager {
  public:
    static PanelManager* Instance() { return instance.Get(); }

    void Awake() override;
    void ClearAllChilds() override { DestroyOwnChildren(); }

    // The panel of that name, made on first use; a panel already made moves on top. A name
    // without a template throws std::invalid_argument and stores nothing.
    GameObject* CreatePanel(const std::string& panel);

  private:
    static inline Ref<PanelManager> instance;

    std::unordered_map<std::string, Ref<GameObject>> panelsDict;
};

}  // namespace Game::UI
