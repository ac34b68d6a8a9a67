// HouseAdNetwork: our own ad network, which shows house ads (HouseAdOverlay) instead of paid
// ones. What it has to show, how long a load takes and how often one fails come from
// AdSettings, and can be changed while it runs, so every answer the game's ad facade can give
// happens in a real run.
//
// Loads take real seconds and end in the frame their time runs out (on a task of the overlay
// component, so an idle front end wakes for them); a load's outcome never arrives inside the
// call that asked for it. Videos load by themselves from Init on, and
// again after each show or failure while videos are available. A rewarded video that runs its
// countdown out raises the reward and then the video's close; one closed before that raises only
// the close. An interstitial raises its close either way.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene/Ref.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdSettings.h"
#include "platform/sdk/HouseAdOverlay.h"

class HouseAdNetwork : public AdNetwork, public std::enable_shared_from_this<HouseAdNetwork> {
  public:
    enum class Kind { Video, Interstitial };

    // Make it with std::make_shared: its loads and its overlay hold it weakly.
    explicit HouseAdNetwork(AdSettings settings);
    ~HouseAdNetwork() override;

    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placementName) override;

    const AdSettings& settings() const { return settings_; }
    bool initialized() const { return initialized_; }
    // Switches a kind on or off at once: off drops a loaded ad of that kind and makes later
    // loads fail; on starts a video load (interstitials wait to be asked for).
    void available(Kind kind, bool value);
    // The real seconds later loads of a kind take (a load under way keeps its own).
    void loadSeconds(Kind kind, double seconds);

    // The ad on screen, for a driver that finishes or closes it.
    bool showing() const;
    double secondsLeft() const;
    void FinishAd();
    void CloseAd();
    // The overlay, made in the current engine on first need; null before any.
    HouseAdOverlay* overlay() const { return overlay_.Get(); }

    // Loads asked for of each kind since the network was made (also those refused because one
    // was under way or loaded).
    int loadRequests(Kind kind) const { return slot(kind).requests; }

  private:
    enum class State { Empty, Loading, Ready };
    struct Slot {
        State state = State::Empty;
        int requests = 0;
        int outcomes = 0;  // loads ended, for the even spread of failures
    };

    Slot& slot(Kind kind) { return kind == Kind::Video ? video_ : interstitial_; }
    const Slot& slot(Kind kind) const { return kind == Kind::Video ? video_ : interstitial_; }
    const AdSettings::Kind& setting(Kind kind) const {
        return kind == Kind::Video ? settings_.video : settings_.interstitial;
    }
    void Load(Kind kind);
    static FrameTask LoadTask(std::weak_ptr<HouseAdNetwork> network, Kind kind, double seconds);
    void LoadEnded(Kind kind);
    bool NextLoadFails(Kind kind);
    HouseAdOverlay* EnsureOverlay();
    void Show(Kind kind, std::string placement);
    void Ended(Kind kind, const std::string& placement, HouseAdOverlay::Outcome outcome);

    AdSettings settings_;
    bool initialized_ = false;
    Slot video_;
    Slot interstitial_;
    Ref<HouseAdOverlay> overlay_;
    // An ad SDK's screen takes the application to the background and back; the house ad
    // reports the same pause around itself, so the game knows a return came from an ad.
    bool pausedForAd_ = false;
};
