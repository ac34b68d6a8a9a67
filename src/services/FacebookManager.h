// FacebookManager: starts the social-network SDK where a scene places it and reports each app
// start; while the SDK's own screens cover the game, scaled game time stops.
#pragma once

#include "common/SingletonDontDestroy.h"

namespace Game::Common {

class FacebookManager : public SingletonDontDestroy<FacebookManager> {
  public:
    void Awake() override;

  private:
    void InstantiateFacebook();
    // The SDK's handlers. They touch nothing of this component, so a copy that goes before the
    // SDK answers (a later copy is removed at the end of its first frame) leaves nothing behind.
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
};

}  // namespace Game::Common
