// Showing screens one at a time.
#include "ui/ScreenManager.h"

#include <stdexcept>

#include "platform/engine/scene/Resources.h"
#include "ui/BaseScreen.h"

namespace Game::UI {

// Keeps one instance per screen name in a map the managers share, while each manager tracks the
// screen it shows itself. ShowScreen finds or makes the instance, hides the current screen, then
// enables the new one before handing it its parameters.
std::unordered_map<std::string, Ref<GameObject>>& ScreenManager::PanelList() {
    static std::unordered_map<std::string, Ref<GameObject>> list;
    return list;
}

void ScreenManager::Awake() {
    BaseManager::Awake();
    instance = this;
}

void ScreenManager::ShowScreen(const std::string& screenName, const std::vector<std::any>& paras) {
    Ref<GameObject>& entry = PanelList()[screenName];
    if (!entry) {
        const std::string path = screenNameRes + screenName;
        ObjectTemplate res = Resources::Load(path);
        if (!res) {
            // The lookup by name above has already inserted an empty entry; without this erase a
            // failed show would leave it behind.
            PanelList().erase(screenName);
            throw std::invalid_argument("ScreenManager::ShowScreen: no template at \"" + path +
                                        "\"");
        }
        entry = res.Instantiate(Group.Get());
    }
    GameObject* screen = entry.Get();
    if (CurrentScreen) CurrentScreen->SetActive(false);
    CurrentScreen = screen;
    screen->transform()->SetAsFirstSibling();
    // Off and on again, so the enable hook runs on every show.
    screen->SetActive(false);
    screen->SetActive(true);
    // Init comes after the enable hook, so that hook cannot rely on the new parameters.
    if (auto* base = screen->GetComponent<BaseScreen>()) {
        if (!paras.empty()) {
            base->Init(paras);
        } else {
            base->Init();
        }
    }
}

}  // namespace Game::UI
