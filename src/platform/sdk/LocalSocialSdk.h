// LocalSocialSdk: our social SDK. It initialises on the frame after Init, as a network SDK
// answers later, and records each activation in the analytics log ("social_activate_app").
#pragma once

#include <memory>

#include "platform/sdk/EventLog.h"
#include "platform/sdk/SocialSdk.h"

// Init needs a current engine (std::logic_error otherwise): the next frame is met by a small
// object "SocialSdk" that survives scene loads and goes once it has answered. Inits made
// before the first answer are all answered in that frame; later ones in their own next frame.
class LocalSocialSdk : public SocialSdk {
  public:
    static constexpr const char* kActivateEvent = "social_activate_app";

    explicit LocalSocialSdk(std::shared_ptr<EventLog> log = std::make_shared<EventLog>());
    ~LocalSocialSdk() override;

    bool IsInitialized() const override;
    void Init(Action<> onInitComplete, Action<bool> onHideUnity) override;
    void ActivateApp() override;

    // The SDK's own screens cover the game (true) or leave it (false): the hide handler of
    // the last Init hears the game's visibility, the opposite.
    void CoverGame(bool covered);

    struct State;

  private:
    std::shared_ptr<State> state_;
};
