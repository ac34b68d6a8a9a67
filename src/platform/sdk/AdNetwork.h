// AdNetwork: the ad-mediation SDK as the game sees it. Rewarded videos load by themselves once
// the network is initialised; interstitials load when asked. Every event is raised on the frame
// thread, from the network's own frame work, never inside the call that caused it.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Action.h"

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // A diagnostic of the network's own in the log.
    virtual void ValidateIntegration() = 0;
    // Starts the network for the application `appKey`; a key the network refuses leaves it
    // unstarted (nothing ever loads), with one error line.
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows the loaded interstitial at the default placement; nothing when none is ready.
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows the loaded video at `placementName`; nothing when none is available.
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    // The player has earned the reward of the video shown at the given placement.
    Event<std::string>& onRewardedVideoAdRewarded() { return rewarded_; }
    // A video went away, after its reward or without it (then no reward event comes).
    Event<>& onRewardedVideoAdClosed() { return videoClosed_; }
    // An interstitial load ended without an ad; the text says why.
    Event<std::string>& onInterstitialAdLoadFailed() { return loadFailed_; }
    Event<>& onInterstitialAdClosed() { return interstitialClosed_; }

    // The network the game uses, from the frame thread only. Until a program installs another it
    // is a HouseAdNetwork with the default settings, made on first use.
    static AdNetwork& Current();
    // The same, shared, for a user that must outlive a later SetCurrent with it.
    static std::shared_ptr<AdNetwork> CurrentShared();
    // Installs `network` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<AdNetwork> SetCurrent(std::shared_ptr<AdNetwork> network);

  private:
    Event<std::string> rewarded_;
    Event<> videoClosed_;
    Event<std::string> loadFailed_;
    Event<> interstitialClosed_;
};
