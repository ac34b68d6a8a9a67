// HouseAdNetwork: two load slots (video, interstitial) and one overlay. The overlay and the load
// tasks live in the current engine and reach the network through a weak pointer, so either side
// may go first.
#include "platform/sdk/HouseAdNetwork.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

HouseAdNetwork::HouseAdNetwork(AdSettings settings) : settings_(std::move(settings)) {}

HouseAdNetwork::~HouseAdNetwork() {
    // Without an engine the overlay is gone with it, and at the program's exit the object
    // registry may already be too: the handle is only read while an engine lives.
    if (!Engine::TryCurrent()) return;
    if (HouseAdOverlay* o = overlay_.Get()) GameObject::Destroy(o->gameObject());
}

// Nothing to report: the network is built in, and its settings were checked when they were read
// (a bad file is one error line), so a good run says nothing.
void HouseAdNetwork::ValidateIntegration() {}

void HouseAdNetwork::Init(const std::string& appKey) {
    if (initialized_) return;
    if (!AdSettings::ValidAppKey(appKey) || appKey != settings_.appKey) {
        Debug::LogError("ads: application key \"" + appKey + "\" is not this application's (" +
                        settings_.appKey + "); no ads will load");
        return;
    }
    initialized_ = true;
    if (settings_.video.available) Load(Kind::Video);
}

void HouseAdNetwork::LoadInterstitial() {
    Load(Kind::Interstitial);
}

bool HouseAdNetwork::IsInterstitialReady() const {
    return interstitial_.state == State::Ready;
}

void HouseAdNetwork::ShowInterstitial() {
    Show(Kind::Interstitial, "DefaultInterstitial");
}

bool HouseAdNetwork::IsRewardedVideoAvailable() const {
    return video_.state == State::Ready;
}

void HouseAdNetwork::ShowRewardedVideo(const std::string& placementName) {
    Show(Kind::Video, placementName);
}

void HouseAdNetwork::available(Kind kind, bool value) {
    AdSettings::Kind& s = kind == Kind::Video ? settings_.video : settings_.interstitial;
    s.available = value;
    Slot& sl = slot(kind);
    if (!value && sl.state == State::Ready) sl.state = State::Empty;
    if (value && kind == Kind::Video) Load(Kind::Video);
}

void HouseAdNetwork::loadSeconds(Kind kind, double seconds) {
    if (!(seconds >= 0)) throw std::invalid_argument("HouseAdNetwork: load seconds must be >= 0");
    (kind == Kind::Video ? settings_.video : settings_.interstitial).loadSeconds = seconds;
}

bool HouseAdNetwork::showing() const {
    const HouseAdOverlay* o = overlay_.Get();
    return o && o->showing();
}

double HouseAdNetwork::secondsLeft() const {
    const HouseAdOverlay* o = overlay_.Get();
    return o ? o->secondsLeft() : 0.0;
}

void HouseAdNetwork::FinishAd() {
    if (HouseAdOverlay* o = overlay_.Get()) o->Finish();
}

void HouseAdNetwork::CloseAd() {
    if (HouseAdOverlay* o = overlay_.Get()) o->Close();
}

void HouseAdNetwork::Load(Kind kind) {
    Slot& s = slot(kind);
    ++s.requests;
    if (!initialized_ || s.state != State::Empty) return;
    HouseAdOverlay* o = EnsureOverlay();
    if (!o) return;
    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    if (self.expired())
        throw std::logic_error("HouseAdNetwork: make it with std::make_shared before it loads");
    s.state = State::Loading;
    o->StartTask(LoadTask(std::move(self), kind, setting(kind).loadSeconds));
}

FrameTask HouseAdNetwork::LoadTask(std::weak_ptr<HouseAdNetwork> network, Kind kind,
                                   double seconds) {
    co_await WaitForSecondsRealtime{seconds};
    if (auto n = network.lock()) n->LoadEnded(kind);
}

void HouseAdNetwork::LoadEnded(Kind kind) {
    Slot& s = slot(kind);
    if (s.state != State::Loading) return;
    const bool available = setting(kind).available;
    if (available && !NextLoadFails(kind)) {
        s.state = State::Ready;
        return;
    }
    s.state = State::Empty;
    if (kind == Kind::Interstitial) {
        onInterstitialAdLoadFailed().Invoke(available ? "load failed" : "no fill");
    } else if (available) {
        Load(Kind::Video);  // videos keep trying, as a mediation SDK does
    }
}

bool HouseAdNetwork::NextLoadFails(Kind kind) {
    // Failures spread evenly: the k-th load fails when floor(k * rate) steps up at k.
    const double rate = setting(kind).failRate;
    const int n = slot(kind).outcomes++;
    constexpr double kRound = 1e-9;
    return std::floor((n + 1) * rate + kRound) > std::floor(n * rate + kRound);
}

HouseAdOverlay* HouseAdNetwork::EnsureOverlay() {
    if (HouseAdOverlay* o = overlay_.Get()) return o;
    if (!Engine::TryCurrent()) return nullptr;
    // A load under way on an overlay that is gone (its engine ended) never ends: start afresh.
    for (Slot* s : {&video_, &interstitial_}) {
        if (s->state == State::Loading) s->state = State::Empty;
    }
    HouseAdOverlay* o = HouseAdOverlay::Create();
    overlay_ = o;
    return o;
}

void HouseAdNetwork::Show(Kind kind, std::string placement) {
    Slot& s = slot(kind);
    if (s.state != State::Ready) {
        Debug::LogWarning(std::string("ads: no ") +
                          (kind == Kind::Video ? "video" : "interstitial") +
                          " is loaded; nothing to show");
        return;
    }
    if (showing()) {
        Debug::LogWarning("ads: an ad is already on screen; the new one is not shown");
        return;
    }
    HouseAdOverlay* o = EnsureOverlay();
    if (!o) return;
    s.state = State::Empty;
    Engine& engine = Engine::Current();
    pausedForAd_ = !engine.paused();
    if (pausedForAd_) engine.SetPaused(true);
    std::weak_ptr<HouseAdNetwork> self = weak_from_this();
    o->Show(kind == Kind::Video,
            Action<HouseAdOverlay::Outcome>(
                [self, kind, placement = std::move(placement)](HouseAdOverlay::Outcome outcome) {
                    if (auto n = self.lock()) n->Ended(kind, placement, outcome);
                }));
}

void HouseAdNetwork::Ended(Kind kind, const std::string& placement,
                           HouseAdOverlay::Outcome outcome) {
    // Back from the ad before its answer, as from an SDK's screen; a platform that resumed
    // meanwhile (a hidden page shown again) has already said so.
    if (pausedForAd_ && Engine::Current().paused()) Engine::Current().SetPaused(false);
    pausedForAd_ = false;
    if (kind == Kind::Interstitial) {
        onInterstitialAdClosed().Invoke();
        return;
    }
    if (outcome == HouseAdOverlay::Outcome::Finished) onRewardedVideoAdRewarded().Invoke(placement);
    onRewardedVideoAdClosed().Invoke();
    if (settings_.video.available) Load(Kind::Video);
}
