// StatusComponent: the status-effect slot of an actor; it holds nothing yet.
#pragma once

#include "combat/BaseComponent.h"
#include "combat/IStatusComponent.h"

namespace Game::Combat {

class StatusComponent : public BaseComponent, public IStatusComponent {};

}  // namespace Game::Combat
