// AdsManager: the answers are delivered by an end-of-frame task, so a requester sees them after
// the frame in which the network reported, never inside the network's own event.
#include "services/AdsManager.h"

#include <utility>

#include "platform/sdk/AdSettings.h"

namespace Game::Common {

namespace {

std::string& AppKeySetting() {
    static std::string key = AdSettings::BuildAppKey();
    return key;
}

}  // namespace

const std::string& AdsManager::appKey() {
    return AppKeySetting();
}

void AdsManager::appKey(std::string key) {
    AppKeySetting() = std::move(key);
}

AdNetwork& AdsManager::Network() {
    if (!network_) network_ = AdNetwork::CurrentShared();
    return *network_;
}

void AdsManager::Start() {
    SingletonDontDestroy::Start();
    AdNetwork& network = Network();
    network.ValidateIntegration();
    network.Init(appKey());
    network.LoadInterstitial();
}

void AdsManager::OnEnable() {
    AdNetwork& network = Network();
    network.onRewardedVideoAdRewarded() +=
        Action<std::string>(this, &AdsManager::RewardedVideoAdRewardedEvent);
    network.onInterstitialAdLoadFailed() +=
        Action<std::string>(this, &AdsManager::InterstitialAdLoadFailedEvent);
    network.onInterstitialAdClosed() += Action<>(this, &AdsManager::InterstitialAdClosedEvent);
}

void AdsManager::OnDisable() {
    AdNetwork& network = Network();
    network.onRewardedVideoAdRewarded() -=
        Action<std::string>(this, &AdsManager::RewardedVideoAdRewardedEvent);
    network.onInterstitialAdLoadFailed() -=
        Action<std::string>(this, &AdsManager::InterstitialAdLoadFailedEvent);
    network.onInterstitialAdClosed() -= Action<>(this, &AdsManager::InterstitialAdClosedEvent);
}

void AdsManager::ShowRewardedAd(const std::string& placementName, Action<bool> onCompleteShowAd) {
    m_OnCompleteShowAd = std::move(onCompleteShowAd);
    ++request_;
    if (IsRewardedAdReady()) {
        Network().ShowRewardedVideo(placementName);
        isShowAds = true;
        return;
    }
    if (ShowInterstitialAdRewarded()) return;
    // Nothing to show: answered now, and the handler stays stored (IsShowingAds holds).
    if (m_OnCompleteShowAd) m_OnCompleteShowAd(false);
}

bool AdsManager::IsRewardedAdReady() {
    return Network().IsRewardedVideoAvailable();
}

bool AdsManager::IsShowingAds() const {
    return static_cast<bool>(m_OnCompleteShowAd);
}

bool AdsManager::CheckApplicationResume() {
    if (!isShowAds) return true;
    isShowAds = false;
    return false;
}

bool AdsManager::ShowInterstitialAdRewarded() {
    AdNetwork& network = Network();
    if (network.IsInterstitialReady()) {
        network.ShowInterstitial();
        isShowAds = true;
        return true;
    }
    network.LoadInterstitial();
    return false;
}

void AdsManager::RewardedVideoAdRewardedEvent(std::string /*placement*/) {
    StartTask(InvokeEventAd(true));
}

void AdsManager::InterstitialAdLoadFailedEvent(std::string /*error*/) {
    const int c = m_LoadInterstitialCount;
    m_LoadInterstitialCount = c + 1;
    if (c < kInterstitialReloads) {
        Network().LoadInterstitial();
        return;
    }
    // The series ends; the next fallback or close asks again.
    m_LoadInterstitialCount = 0;
}

void AdsManager::InterstitialAdClosedEvent() {
    m_LoadInterstitialCount = 0;
    Network().LoadInterstitial();
    // A closed interstitial counts as a granted reward.
    StartTask(InvokeEventAd(true));
}

FrameTask AdsManager::InvokeEventAd(bool isComplete) {
    const std::uint64_t request = request_;
    co_await WaitForEndOfFrame{};
    // A request made since (by an earlier delivery's handler, say) is not answered by this one.
    if (request != request_) co_return;
    // Taken out before the call, so a request the handler makes keeps its own handler.
    Action<bool> handler = std::move(m_OnCompleteShowAd);
    m_OnCompleteShowAd = {};
    if (handler) handler(isComplete);
}

}  // namespace Game::Common
