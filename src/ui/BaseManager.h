// BaseManager: the common base of the screen, popup and panel managers; it owns the parent
// (`Group`) under which the manager makes its objects.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"

namespace Game::UI {

class BaseManager : public Component {
  public:
    // Left empty in the scene: the manager's own transform.
    Ref<Transform> Group;

    void Awake() override;
    // Nothing in the base; managers that own their children clear them at creation.
    virtual void ClearAllChilds() {}

  protected:
    // Detaches and destroys every child of the manager's own object, last first.
    void DestroyOwnChildren();
};

}  // namespace Game::UI
