// Lock: the locking status effect, as yet without behaviour of its own.
#pragma once

#include "combat/BaseStatus.h"

namespace Game::Combat {

class Lock : public BaseStatus {};

}  // namespace Game::Combat
