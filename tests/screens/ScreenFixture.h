// The game scene with an ad network and an analytics service of the test's own: the network
// shows what it is told it has and rewards when the test says so; the service keeps every
// event. Screen objects the scene leaves unset are made here, hidden, so each test sees them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PlayFixture.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/AdsManager.h"

class ScriptedAds : public AdNetwork {
  public:
    void ValidateIntegration() override {}
    void Init(const std::string&) override { started = true; }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return started && interstitial; }
    void ShowInterstitial() override { shown.push_back("interstitial"); }
    bool IsRewardedVideoAvailable() const override { return started && video; }
    void ShowRewardedVideo(const std::string& placementName) override {
        shown.push_back(placementName);
    }
    // The player watched the video on screen to its end.
    void Reward() {
        onRewardedVideoAdRewarded().Invoke(shown.back());
        onRewardedVideoAdClosed().Invoke();
    }

    bool started = false;
    bool video = false;
    bool interstitial = false;
    int interstitialLoads = 0;
    std::vector<std::string> shown;  // placements of videos, "interstitial"
};

class RecordingAnalytics : public AnalyticsService {
  public:
    void CheckAndFixDependenciesAsync(Action<int> done) override { done(Available); }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    void LogEvent(std::string_view name, std::string_view parameter, int value) override {
        events.push_back(std::string(name) + " " + std::string(parameter) + "=" +
                         std::to_string(value));
    }
    std::vector<std::string> events;
};

class ScreenFixture : public PlayFixture {
  protected:
    ~ScreenFixture() override {
        AdNetwork::SetCurrent(nullptr);
        AnalyticsService::SetCurrent(nullptr);
    }

    // Plays `levels` from `current` with the facades started, and no event recorded yet.
    void Open(const std::vector<Level>& levels, int current = 0) {
        ads = std::make_shared<ScriptedAds>();
        analytics = std::make_shared<RecordingAnalytics>();
        AdNetwork::SetCurrent(ads);
        AnalyticsService::SetCurrent(analytics);
        Game::Common::AdsManager::ResetLoadInterstitialCount();
        Play(levels, current);
        GameplayUI& screen = ui();
        for (auto [field, name] : {std::pair{&screen.popupSeting, "PopupSeting"},
                                   {&screen.ratePopup, "RatePopup"},
                                   {&screen.popupQuit, "PopupQuit"},
                                   {&screen.adsMissingPopup, "AdsMissingPopup"},
                                   {&screen.addReturnStep, "AddReturnStep"},
                                   {&screen.onSound, "OnSound"},
                                   {&screen.offSound, "OffSound"},
                                   {&screen.onVibrate, "OnVibrate"},
                                   {&screen.offVibrate, "OffVibrate"}}) {
            if (*field) continue;
            *field = GameObject::Create(name);
            (*field)->SetActive(false);
        }
        host->Step(2);  // the facades' start steps
        analytics->events.clear();
    }

    bool Shown(const Ref<GameObject>& object) { return object->activeSelf(); }
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : analytics->events) n += e == event;
        return n;
    }
    void Press(KeyCode key) {
        host->KeyDown(key);
        host->Step();
        host->KeyUp(key);
        host->Step();
    }
    // The tubes' contents, the level label and the undo counter: what a refused or failed
    // button must leave alone.
    std::string Screen() {
        std::string s = ui().levelText->text() + "|" + ui().returnStepText->text() + "|";
        for (const auto& t : Board()) {
            for (int id : t) s += std::to_string(id) + ",";
            s += ";";
        }
        return s;
    }

    std::shared_ptr<ScriptedAds> ads;
    std::shared_ptr<RecordingAnalytics> analytics;
};
