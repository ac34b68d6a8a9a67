// SocialSdk: the social network's SDK as the game sees it: initialised once, told of each app
// start, and able to say when its own screens cover the game.
#pragma once

#include <memory>

#include "platform/engine/base/Action.h"

class SocialSdk {
  public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts initialising and returns at once. `onInitComplete` is called when it is done
    // (IsInitialized() then tells whether it worked); `onHideUnity` is called with false when the
    // SDK's screens cover the game and with true when the game shows again.
    virtual void Init(Action<> onInitComplete, Action<bool> onHideUnity) = 0;
    // Reports an application start to the network.
    virtual void ActivateApp() = 0;

    // The SDK the game uses, from the frame thread only. Until a program installs another it
    // is a LocalSocialSdk that keeps its records in memory.
    static SocialSdk& Current();
    // Installs `sdk` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<SocialSdk> SetCurrent(std::shared_ptr<SocialSdk> sdk);
};
