// ScreenManager: shows one full screen at a time, made from the template "Screens/" + name on
// first use and kept for reuse by every screen manager of the process.
#pragma once

#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "ui/BaseManager.h"

namespace Game::UI {

class ScreenManager : public BaseManager {
  public:
    // The manager that came to life last, or nullptr.
    static ScreenManager* Instance() { return instance.Get(); }

    void Awake() override;
    void ClearAllChilds() override { DestroyOwnChildren(); }

    // Hides the current screen and shows this one beneath the rest of Group; its BaseScreen
    // gets Init(paras) when paras holds anything, else Init(). A name without a template
    // throws std::invalid_argument and changes nothing.
    void ShowScreen(const std::string& screenName, const std::vector<std::any>& paras = {});

  private:
    static inline Ref<ScreenManager> instance;
    static inline const std::string screenNameRes = "Screens/";
    // Shared by all managers and outliving scenes; an entry destroyed with its scene counts as
    // missing.
    static std::unordered_map<std::string, Ref<GameObject>>& PanelList();

    Ref<GameObject> CurrentScreen;
};

}  // namespace Game::UI
