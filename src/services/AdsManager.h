// AdsManager: the game's one door to the ad network. A request for a rewarded video shows a
// video when one is loaded, else an interstitial when one is, and answers once through its
// handler: true at the end of the frame in which the reward was earned (or the interstitial
// closed), false at once when there was nothing to show. A video closed before its reward gets
// no answer at all: the player chose to leave it, so there is nothing to tell him, and the next
// request replaces the handler. A keep-alive service; everything runs on the frame thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/SingletonDontDestroy.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/sdk/AdNetwork.h"

namespace Game::Common {

class AdsManager : public SingletonDontDestroy<AdsManager> {
  public:
    // Immediate reloads after interstitial load failures in a row; the next failure ends the
    // series.
    static constexpr int kInterstitialReloads = 3;

    // The application key the network is started with: a setting of the program, the build's
    // key (AdSettings::BuildAppKey) unless it installs another.
    static const std::string& appKey();
    static void appKey(std::string key);

    // Starts the show and returns; `onCompleteShowAd` (may be empty) gets the answer. Every
    // request replaces the handler of the one before, answered or not.
    void ShowRewardedAd(const std::string& placementName, Action<bool> onCompleteShowAd);
    bool IsRewardedAdReady();
    // A handler is stored (the last request's, until its end-of-frame answer).
    bool IsShowingAds() const;
    // On the application's return from the background: false once after the facade started an
    // ad (the return was the ad's), true otherwise.
    bool CheckApplicationResume();

    // Set when a full-screen ad is started; cleared by CheckApplicationResume.
    bool isShowAds = false;

    // Interstitial load failures in a row, one count for the whole process.
    static int LoadInterstitialCount() { return m_LoadInterstitialCount; }
    // For a program (a test) that starts its ad network afresh.
    static void ResetLoadInterstitialCount() { m_LoadInterstitialCount = 0; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool ShowInterstitialAdRewarded();
    void RewardedVideoAdRewardedEvent(std::string placement);
    void InterstitialAdLoadFailedEvent(std::string error);
    void InterstitialAdClosedEvent();
    FrameTask InvokeEventAd(bool isComplete);
    AdNetwork& Network();

    Action<bool> m_OnCompleteShowAd;
    // Counts requests, so a delivery meant for one never answers a later one.
    std::uint64_t request_ = 0;
    static inline int m_LoadInterstitialCount = 0;
    // The network listened to since OnEnable, so OnDisable leaves the same one.
    std::shared_ptr<AdNetwork> network_;
};

}  // namespace Game::Common
