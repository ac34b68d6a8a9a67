// Tests of the house ad network on the deterministic host: loads that take their real seconds
// and fail as often as set, and the overlay's countdown in real time whatever the time scale,
// with its reward and close outcomes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Debug.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace {

using Kind = HouseAdNetwork::Kind;

// Every event of the network in the order raised, with the frame.
struct Recorder {
    std::vector<std::string> events;
    // The handlers keep a pointer to this Recorder, so it must neither move nor go away while the
    // network can still raise events.
    void Listen(AdNetwork& n) {
        n.onRewardedVideoAdRewarded() +=
            [this](std::string p) { events.push_back("rewarded " + p); };
        n.onRewardedVideoAdClosed() += [this] { events.push_back("video closed"); };
        n.onInterstitialAdLoadFailed() +=
            [this](std::string e) { events.push_back("load failed: " + e); };
        n.onInterstitialAdClosed() += [this] { events.push_back("interstitial closed"); };
    }
};

// Zero seconds still does not mean ready inside the call: the load ends in a later host step, so
// tests step once before they look.
AdSettings Instant() {
    AdSettings s;
    s.video.loadSeconds = 0.0;
    s.interstitial.loadSeconds = 0.0;
    return s;
}

class HouseAds : public ::testing::Test {
  protected:
    // Listening comes before Init so that no early event is missed. The interstitial has to be
    // asked for, while the video starts loading by itself after Init. The closing step lets loads
    // of zero seconds finish.
    void Start(AdSettings settings) {
        network_ = std::make_shared<HouseAdNetwork>(std::move(settings));
        recorder_.Listen(*network_);
        network_->Init(AdSettings::BuildAppKey());
        network_->LoadInterstitial();
        host_.Step();
    }
    // Needs an overlay, so call it while an ad is showing. Corners 0 and 2 lie opposite each
    // other, and their mean is the middle: (10, 20) and (50, 40) give (30, 30).
    Vector2 CloseButtonCentre() const {
        Vector3 corners[4];
        network_->overlay()->closeButton()->gameObject()->rectTransform()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    // Declared first, so the host is built before the network and destroyed after it.
    Host host_;
    std::shared_ptr<HouseAdNetwork> network_;
    Recorder recorder_;
};

}  // namespace

TEST_F(HouseAds, ALoadTakesItsRealSeconds) {
    AdSettings s;
    s.video.loadSeconds = 1.0;
    s.interstitial.loadSeconds = 2.0;
    Start(s);
    Time::timeScale(0.0f);  // loads go by the real clock
    // The looks come at about 0.5, 1.1 and 2.1 seconds: before both loads end, between the video's
    // 1.0 and the interstitial's 2.0, and after both.
    host_.Advance(0.5);
    EXPECT_FALSE(network_->IsRewardedVideoAvailable());
    EXPECT_FALSE(network_->IsInterstitialReady());
    host_.Advance(0.6);
    EXPECT_TRUE(network_->IsRewardedVideoAvailable());
    EXPECT_FALSE(network_->IsInterstitialReady());
    host_.Advance(1.0);
    EXPECT_TRUE(network_->IsInterstitialReady());
    // A load that succeeds raises none of the recorded events.
    EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(HouseAds, NothingLoadsBeforeInitNorWithAnotherKey) {
    // Built by hand because Start would call Init with the right key.
    network_ = std::make_shared<HouseAdNetwork>(Instant());
    network_->LoadInterstitial();
    host_.Step(3);
    EXPECT_FALSE(network_->IsInterstitialReady());
    EXPECT_FALSE(network_->IsRewardedVideoAvailable());

    Debug::Capture log(true);
    // Picks a key that differs from the build's own, whatever that is: should the build use the
    // first one, the second is taken.
    network_->Init("0000000f" == AdSettings::BuildAppKey() ? "0000000e" : "0000000f");
    network_->LoadInterstitial();
    host_.Step(3);
    EXPECT_FALSE(network_->initialized());
    EXPECT_FALSE(network_->IsInterstitialReady());
    // Init with the wrong key logs the one error; the load request after it adds none.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("application key"), std::string::npos);
}

TEST_F(HouseAds, FailuresComeAsOftenAsSet) {
    struct Case {
        bool available;
        double failRate;
        std::vector<bool> ready;  // after each of five loads
        const char* reason;
    };
    // Failures follow a fixed pattern rather than chance: at a rate of 0.5 the second and fourth
    // of five loads fail. A kind that is not available fails with "no fill" even at rate 0.
    const Case cases[] = {
        {true, 0.0, {true, true, true, true, true}, ""},
        {true, 0.5, {true, false, true, false, true}, "load failed"},
        {true, 1.0, {false, false, false, false, false}, "load failed"},
        {false, 0.0, {false, false, false, false, false}, "no fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failRate);
        AdSettings s = Instant();
        s.interstitial.available = c.available;
        s.interstitial.failRate = c.failRate;
        recorder_.events.clear();
        // A new network for each case, so that no loads counted in the case before shift the
        // pattern.
        network_ = std::make_shared<HouseAdNetwork>(s);
        recorder_.Listen(*network_);
        network_->Init(AdSettings::BuildAppKey());
        std::vector<bool> ready;
        int failures = 0;
        for (int i = 0; i < 5; ++i) {
            network_->LoadInterstitial();
            EXPECT_FALSE(network_->IsInterstitialReady());  // never inside the call
            host_.Step();
            ready.push_back(network_->IsInterstitialReady());
            if (ready.back()) {
                // Showing and finishing uses up the loaded ad, so that the next turn really loads
                // again.
                network_->ShowInterstitial();
                network_->FinishAd();
            } else {
                ++failures;
            }
        }
        EXPECT_EQ(ready, c.ready);
        int failedEvents = 0;
        for (const auto& e : recorder_.events) {
            // True for events that start with this text, which passes over the "interstitial
            // closed" ones from the successful turns.
            if (e.rfind("load failed: ", 0) == 0) {
                ++failedEvents;
                EXPECT_EQ(e, std::string("load failed: ") + c.reason);
            }
        }
        EXPECT_EQ(failedEvents, failures);
    }
}

TEST_F(HouseAds, TheCountdownRunsOnRealTimeAtTimeScaleZero) {
    Start(Instant());
    ASSERT_TRUE(network_->IsRewardedVideoAvailable());
    Time::timeScale(0.0f);
    // Taken after the scale went to zero, to show at the end that game time stood still while the
    // ad ran.
    const double gameTime = Time::timeAsDouble();
    network_->ShowRewardedVideo("add_collection");
    HouseAdOverlay* overlay = network_->overlay();
    ASSERT_TRUE(overlay && overlay->showing());
    EXPECT_TRUE(overlay->screen()->activeInHierarchy());
    // Showing uses up the loaded video at once, not when the ad closes.
    EXPECT_FALSE(network_->IsRewardedVideoAvailable());
    EXPECT_EQ(overlay->secondsText()->text(), "5");

    host_.Advance(2.0);
    EXPECT_NEAR(overlay->secondsLeft(), 3.0, 0.02);
    // The ring fills with the time gone by: 2 of 5 seconds are 0.4.
    EXPECT_NEAR(overlay->ring()->fillAmount(), 0.4, 0.01);
    EXPECT_EQ(overlay->secondsText()->text(), "3");
    // 4.9 seconds in, just short of the end: the ad still shows and no reward has been given.
    host_.Advance(2.9);
    EXPECT_TRUE(overlay->showing());
    EXPECT_TRUE(recorder_.events.empty());

    host_.Advance(0.2);
    EXPECT_FALSE(overlay->showing());
    EXPECT_FALSE(overlay->screen()->activeInHierarchy());
    // The order matters: the reward is raised before the closing, so a listener to the closing
    // already knows whether it was earned.
    EXPECT_EQ(recorder_.events,
              (std::vector<std::string>{"rewarded add_collection", "video closed"}));
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    host_.Step();
    EXPECT_TRUE(network_->IsRewardedVideoAvailable());  // the next one loads by itself
}

TEST_F(HouseAds, OutcomesOfEachKind) {
    struct Case {
        const char* name;
        Kind kind;
        bool closeEarly;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"video to the end", Kind::Video, false, {"rewarded next_level", "video closed"}},
        {"video closed early", Kind::Video, true, {"video closed"}},
        {"interstitial to the end", Kind::Interstitial, false, {"interstitial closed"}},
        {"interstitial closed early", Kind::Interstitial, true, {"interstitial closed"}},
    };
    // One network serves all four cases, so each turn has to leave both kinds loaded for the next.
    Start(Instant());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_.events.clear();
        if (c.kind == Kind::Video) {
            ASSERT_TRUE(network_->IsRewardedVideoAvailable());
            network_->ShowRewardedVideo("next_level");
        } else {
            ASSERT_TRUE(network_->IsInterstitialReady());
            network_->ShowInterstitial();
        }
        // Tells whether this kind of ad carries a reward, not whether it was earned: it is already
        // true as a video opens, including the one closed early.
        EXPECT_EQ(network_->overlay()->rewarded(), c.kind == Kind::Video);
        host_.Advance(1.0);
        // Closing early ends the ad after 1 second. Otherwise the full countdown is added to that
        // second, which goes safely past the end.
        if (c.closeEarly)
            host_.Tap(0, CloseButtonCentre());  // through the pointer dispatch
        else
            host_.Advance(HouseAdOverlay::kCountdownSeconds);
        EXPECT_FALSE(network_->showing());
        EXPECT_EQ(recorder_.events, c.events);
        // The video reloads by itself, but the interstitial has to be asked for again.
        network_->LoadInterstitial();
        host_.Step();
    }
}

TEST_F(HouseAds, SwitchingAKindOffDropsWhatIsLoaded) {
    Start(Instant());
    ASSERT_TRUE(network_->IsRewardedVideoAvailable());
    ASSERT_TRUE(network_->IsInterstitialReady());
    network_->available(Kind::Video, false);
    network_->available(Kind::Interstitial, false);
    // The loaded ads are gone at once, without a host step in between.
    EXPECT_FALSE(network_->IsRewardedVideoAvailable());
    EXPECT_FALSE(network_->IsInterstitialReady());
    // Switched on again, the video starts a new load by itself and is ready one step later. The
    // interstitial stays off for the check below.
    network_->available(Kind::Video, true);
    host_.Step();
    EXPECT_TRUE(network_->IsRewardedVideoAvailable());

    Debug::Capture log(true);
    network_->ShowInterstitial();  // nothing loaded: nothing shown
    EXPECT_FALSE(network_->showing());
    EXPECT_EQ(log.warnings().size(), 1u);
}
