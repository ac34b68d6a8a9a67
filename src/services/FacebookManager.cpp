// FacebookManager: initialise once per run, activate on every later copy.
#include "services/FacebookManager.h"

#include "platform/engine/base/Debug.h"
#include "platform/engine/tasks/Time.h"
#include "platform/sdk/SocialSdk.h"

namespace Game::Common {

void FacebookManager::Awake() {
    SingletonDontDestroy::Awake();
    InstantiateFacebook();
}

void FacebookManager::InstantiateFacebook() {
    SocialSdk& sdk = SocialSdk::Current();
    // A later scene's copy finds the SDK initialised and only reports the activation; on the first
    // start that report waits for InitCallback.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    sdk.Init(&FacebookManager::InitCallback, &FacebookManager::OnHideGame);
}

void FacebookManager::InitCallback() {
    SocialSdk& sdk = SocialSdk::Current();
    // The callback is given no result, so success is read back from the SDK.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    Debug::LogError("social: the social SDK failed to initialise");
}

void FacebookManager::OnHideGame(bool isGameShown) {
    // The flag is true when the game is visible: 1 runs scaled time, 0 freezes it.
    Time::timeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Game::Common
