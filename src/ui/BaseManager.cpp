// Creation step shared by the managers.
#include "ui/BaseManager.h"

#include "platform/engine/scene/GameObject.h"

namespace Game::UI {

void BaseManager::Awake() {
    if (!Group) Group = transform();
    ClearAllChilds();
}

void BaseManager::DestroyOwnChildren() {
    Transform* own = transform();
    for (int i = own->childCount() - 1; i >= 0; --i) {
        Transform* child = own->GetChild(i);
        // Detached at once so the manager's children read empty before the end of the frame.
        child->SetParent(nullptr);
        GameObject::Destroy(child->gameObject());
    }
}

}  // namespace Game::UI
