// The one registered game screen, held with its owner's handle so that a screen destroyed
// without leaving is never called.
#include "core/IGameScreen.h"

#include "platform/engine/scene/Ref.h"

namespace Colvane::Gameplay {

namespace {
Ref<Object> owner;
IGameScreen* registered = nullptr;
}  // namespace

IGameScreen* IGameScreen::Registered() {
    return owner ? registered : nullptr;
}

void IGameScreen::Register(const Object& screenOwner, IGameScreen& screen) {
    owner = const_cast<Object*>(&screenOwner);
    registered = &screen;
}

void IGameScreen::Unregister(const IGameScreen& screen) {
    if (registered != &screen) return;
    owner = nullptr;
    registered = nullptr;
}

}  // namespace Colvane::Gameplay
