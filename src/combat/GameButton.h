// GameButton: the button class of the actor framework's screens; a plain button for now.
#pragma once

#include "platform/engine/ui/Button.h"

namespace Game::Combat {

class GameButton : public Button {};

}  // namespace Game::Combat
