// Pieces in and out of the item-stack tube, with their flights.
#include "core/stack/Collections.h"

#include <typeindex>

#include "common/ObjectPool.h"
#include "core/Gameplay.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "rules/Tube.h"

namespace Colvane::Gameplay {

namespace {
constexpr float kFlightTime = 0.25f;
// Compared with a squared distance, so it stands for a gap of 1e-5 units; nearer than that, a
// piece counts as already at the exit.
constexpr float kAtPointSqr = 1e-10f;
}  // namespace

void Collections::Init(GameItem* item) {
    item->transform()->SetParent(transform());
    item->CurrentCollection(this);
    // The size is read before the piece is added, so it names the next free slot: with two pieces
    // held, the third goes to slot 2. A full tube makes at() throw.
    item->transform()->position(stackTransform.at(stack.size())->position());
    stack.emplace_back(item);
}

GameItem* Collections::PopStack() {
    if (stack.empty()) return nullptr;
    GameItem* item = stack.back().Get();
    stack.pop_back();
    if (item) TweenEngine::Instance().Move(item->transform(), outPoint->position(), kFlightTime);
    return item;
}

// A refusal returns false before the piece is touched and never runs the callback; otherwise the
// callback runs when the last flight ends, after the win check.
bool Collections::PushStack(GameItem* item, Action<> callback) {
    if (!CheckInStack()) return false;
    bool sameColor = false;
    int totalItem = 0;
    Check(sameColor, totalItem);
    // A complete tube takes nothing more, whatever room its slots leave.
    if (sameColor && totalItem == Rules::kFullTube) return false;
    item->transform()->SetParent(transform());
    item->CurrentCollection(this);
    const Vector3 slot = stackTransform.at(stack.size())->position();
    const Vector3 exit = outPoint->position();
    auto land = [callback] {
        if (Gameplay* controller = Gameplay::Instance()) controller->CheckWin();
        callback();
    };
    Transform* moving = item->transform();
    auto& tweens = TweenEngine::Instance();
    // A piece waiting at this exit needs one flight of 0.25 s; from elsewhere it flies to the exit
    // first, 0.5 s in all.
    if ((moving->position() - exit).sqrMagnitude() < kAtPointSqr) {
        tweens.Move(moving, slot, kFlightTime).OnComplete(land);
    } else {
        tweens.Move(moving, exit, kFlightTime).OnComplete([moving, slot, land] {
            TweenEngine::Instance().Move(moving, slot, kFlightTime).OnComplete(land);
        });
    }
    // The piece counts from take-off, so a push made during its flight already aims at the slot
    // above.
    stack.emplace_back(item);
    return true;
}

// An empty tube and a single piece both report one colour, so callers must look at the count too.
void Collections::Check(bool& sameColor, int& totalItem) const {
    sameColor = true;
    for (std::size_t i = 1; i < stack.size(); ++i)
        if (stack[i - 1]->colorId() != stack[i]->colorId()) sameColor = false;
    totalItem = static_cast<int>(stack.size());
}

void Collections::Deactive() {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (GameItem* item = it->Get()) {
            ObjectPool::Set(std::type_index(typeid(GameItem)), Ref<Object>(item));
            item->gameObject()->SetActive(false);
        }
    }
    ObjectPool::Set(std::type_index(typeid(Collections)), Ref<Object>(this));
    gameObject()->SetActive(false);
    stack.clear();
}

}  // namespace Colvane::Gameplay
