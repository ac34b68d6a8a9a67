// Panels made on demand and reused.
#include "ui/PanelManager.h"

#include <stdexcept>

#include "platform/engine/scene/Resources.h"

namespace Game::UI {

void PanelManager::Awake() {
    // The base step settles Group and clears old children, so it runs before the instance is
    // published.
    BaseManager::Awake();
    instance = this;
}

GameObject* PanelManager::CreatePanel(const std::string& panel) {
    auto it = panelsDict.find(panel);
    // A name whose stored reference has become empty falls through, and a new panel then replaces
    // the entry below.
    if (it != panelsDict.end() && it->second) {
        it->second->transform()->SetAsLastSibling();
        return it->second.Get();
    }
    const std::string path = "Panels/" + panel;
    ObjectTemplate res = Resources::Load(path);
    if (!res)
        throw std::invalid_argument("PanelManager::CreatePanel: no template at \"" + path + "\"");
    GameObject* made = res.Instantiate(Group.Get());
    panelsDict[panel] = made;
    return made;
}

}  // namespace Game::UI
