// The registered haptics service; a plain pointer, as services live for the whole run.
#include "core/IHaptics.h"

namespace Colvane::Gameplay {

namespace {
IHaptics* registered = nullptr;
}  // namespace

void IHaptics::Prepare() {
    if (registered) registered->Init();
}

void IHaptics::Peek() {
    if (registered) registered->VibratePeek();
}

void IHaptics::Register(IHaptics* haptics) {
    registered = haptics;
}

IHaptics* IHaptics::Registered() {
    return registered;
}

}  // namespace Colvane::Gameplay
