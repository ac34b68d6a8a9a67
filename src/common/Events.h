// Events: the event classes of the game's bus. Each fixes only its argument types.
#pragma once

#include "common/BaseEvent.h"

namespace Game::Combat {
class IHealthComponent;
}

// True when the tutorial shows its default background, false when it shows the one with a hole.
class OnOpacityMaskChanged : public Game::Common::BaseEvent<bool> {};
class OnHealthChanged : public Game::Common::BaseEvent<Game::Combat::IHealthComponent*> {};

namespace Game::Common {

class OnScoreChanged : public BaseEvent<int> {};
class OnScoreToDayChanged : public BaseEvent<int> {};
class OnScoreBestChanged : public BaseEvent<int> {};
class OnStarChanged : public BaseEvent<int> {};
class OnSortingTut : public BaseEvent<bool> {};
class OnTurnEnded : public BaseEvent<bool> {};
class OnMergeToo : public BaseEvent<> {};
class OnUserInfoChanged : public BaseEvent<> {};
class OnTestApp : public BaseEvent<> {};

}  // namespace Game::Common
