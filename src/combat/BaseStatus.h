// BaseStatus: the base component of status effects, kept for scene objects that carry one.
#pragma once

#include "platform/engine/scene/Component.h"

namespace Game::Combat {

class BaseStatus : public Component {};

}  // namespace Game::Combat
