// The item-stack tube: discrete coloured pieces on fixed slots that leave through an exit point
// above the tube and fly into another tube's next free slot. It shares the completion rule and
// the controller's win check with the liquid tube; no level of the game uses it yet.
#pragma once

#include <memory>
#include <vector>

#include "core/GameSetting.h"
#include "core/stack/GameItem.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class Transform;

namespace Colvane::Gameplay {

class Collections : public Component {
  public:
    std::shared_ptr<GameSetting> setting;  // shared with the liquid tubes; not read here
    Ref<Transform> outPoint;
    // The piece slots, bottom first; their number is the capacity.
    std::vector<Ref<Transform>> stackTransform;
    // The pieces, top last.
    std::vector<Ref<GameItem>> stack;

    bool CheckInStack() const { return stack.size() < stackTransform.size(); }
    bool CheckOutStack() const { return !stack.empty(); }
    void Init(GameItem* item);
    GameItem* PopStack();
    bool PushStack(GameItem* item, Action<> callback);
    void Check(bool& sameColor, int& totalItem) const;
    void Deactive();
};

}  // namespace Colvane::Gameplay
