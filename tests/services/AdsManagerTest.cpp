// Tests of the ads facade on the house ad network: every row of its answer (video, only an
// interstitial, neither, each watched or closed early), the end-of-frame delivery, the resume
// check and the series of interstitial reloads after failures in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Debug.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/tasks/Time.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "services/AdsManager.h"
#include "services/VideoKeys.h"

using namespace Game::Common;
using Kind = HouseAdNetwork::Kind;

namespace {

class Ads : public ::testing::Test {
  protected:
    void Start(AdSettings settings) {
        settings.video.loadSeconds = 0.0;
        settings.interstitial.loadSeconds = 0.0;
        AdsManager::ResetLoadInterstitialCount();
        network_ = std::make_shared<HouseAdNetwork>(settings);
        AdNetwork::SetCurrent(network_);
        ads_ = AdsManager::Instance();
        host_.engine().AddPhaseHook(Phase::Draw, [this] { Note("drawn"); });
        host_.Step(10);  // the start step, then the first loads (and their failures) end
        timeline_.clear();
    }
    void Note(const std::string& what) {
        timeline_.push_back(what + " " + std::to_string(Time::frameCount()));
    }
    // A request whose answers are noted, with whether they came inside the call.
    void Request(const std::string& placement) {
        inCall_ = true;
        ads_->ShowRewardedAd(placement, Action<bool>([this](bool ok) {
                                 answers_.push_back(ok);
                                 answeredInCall_ = inCall_;
                                 Note(ok ? "true" : "false");
                             }));
        inCall_ = false;
    }

    // Declared first so it runs last: the next test starts from the default network.
    struct Restore {
        ~Restore() { AdNetwork::SetCurrent(nullptr); }
    } restore_;
    Debug::Capture quiet_{true};  // the network's integration line on each start
    Host host_;
    std::shared_ptr<HouseAdNetwork> network_;
    AdsManager* ads_ = nullptr;
    std::vector<bool> answers_;
    std::vector<std::string> timeline_;
    bool inCall_ = false;
    bool answeredInCall_ = false;
};

enum class End { Watch, CloseEarly, None };

struct Row {
    const char* name;
    bool video;
    bool interstitial;
    End end;
    const char* shown;  // "video", "interstitial" or "nothing"
    std::vector<bool> answers;
    bool atOnce;  // answered inside ShowRewardedAd
};

const Row kRows[] = {
    {"video watched", true, true, End::Watch, "video", {true}, false},
    // No answer at all: the handler stays stored until the next request replaces it.
    {"video closed early", true, true, End::CloseEarly, "video", {}, false},
    {"only interstitial watched", false, true, End::Watch, "interstitial", {true}, false},
    {"only interstitial closed early", false, true, End::CloseEarly, "interstitial", {true}, false},
    {"neither", false, false, End::None, "nothing", {false}, true},
};

}  // namespace

class AdsProtocol : public Ads, public ::testing::WithParamInterface<Row> {};

TEST_P(AdsProtocol, AnswersAsTheNetworkStands) {
    const Row& row = GetParam();
    AdSettings s;
    s.video.available = row.video;
    s.interstitial.available = row.interstitial;
    Start(s);
    ASSERT_EQ(ads_->IsRewardedAdReady(), row.video);
    const int interstitialLoads = network_->loadRequests(Kind::Interstitial);

    Request(VideoKeys::add_collection);
    const std::string shown = !network_->showing()              ? "nothing"
                              : network_->overlay()->rewarded() ? "video"
                                                                : "interstitial";
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(ads_->IsShowingAds(), true);  // a handler is stored, answered or not
    if (row.atOnce) {
        EXPECT_EQ(answers_, row.answers);
        EXPECT_TRUE(answeredInCall_);
        // An interstitial is asked for, so the next request may find one.
        EXPECT_EQ(network_->loadRequests(Kind::Interstitial), interstitialLoads + 1);
        EXPECT_TRUE(ads_->CheckApplicationResume());
        return;
    }
    EXPECT_TRUE(answers_.empty());

    host_.Advance(1.0);
    // Closed between frames: the answer comes at the end of the next one.
    if (row.end == End::CloseEarly) network_->CloseAd();
    const int closeFrame = Time::frameCount() + 1;
    host_.Advance(HouseAdOverlay::kCountdownSeconds);
    EXPECT_EQ(answers_, row.answers);
    EXPECT_FALSE(answeredInCall_);
    if (row.answers.empty()) {
        EXPECT_TRUE(ads_->IsShowingAds());
        host_.Step(5);
        EXPECT_TRUE(answers_.empty());
        EXPECT_FALSE(ads_->CheckApplicationResume());
        EXPECT_TRUE(ads_->CheckApplicationResume());
        return;
    }
    EXPECT_FALSE(ads_->IsShowingAds());
    // One answer, after the drawing of the frame in which the ad ended.
    const std::string answer = std::string(row.answers[0] ? "true " : "false ");
    const auto at = std::find_if(timeline_.begin(), timeline_.end(),
                                 [&](const std::string& e) { return e.rfind(answer, 0) == 0; });
    ASSERT_NE(at, timeline_.end());
    ASSERT_NE(at, timeline_.begin());
    const std::string frame = at->substr(answer.size());
    EXPECT_EQ(*(at - 1), "drawn " + frame);
    if (row.end == End::CloseEarly) {
        EXPECT_EQ(std::stoi(frame), closeFrame);
    }
    if (std::string(row.shown) == "interstitial") {
        EXPECT_EQ(network_->loadRequests(Kind::Interstitial), interstitialLoads + 1);
    }
    // The return from the ad is the ad's once.
    EXPECT_FALSE(ads_->CheckApplicationResume());
    EXPECT_TRUE(ads_->CheckApplicationResume());
}

INSTANTIATE_TEST_SUITE_P(Rows, AdsProtocol, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(Ads, InterstitialFailuresInARowGiveThreeReloads) {
    AdSettings s;
    s.video.available = false;
    s.interstitial.failRate = 1.0;
    Start(s);
    // The start step's load and three reloads; the fourth failure ends the series.
    EXPECT_EQ(network_->loadRequests(Kind::Interstitial), 1 + AdsManager::kInterstitialReloads);
    EXPECT_EQ(AdsManager::LoadInterstitialCount(), 0);

    Request(VideoKeys::next_level);  // nothing to show: the fallback asks again
    EXPECT_EQ(answers_, std::vector<bool>{false});
    host_.Step(10);
    EXPECT_EQ(network_->loadRequests(Kind::Interstitial),
              2 * (1 + AdsManager::kInterstitialReloads));
    EXPECT_EQ(AdsManager::LoadInterstitialCount(), 0);
}

TEST_F(Ads, AClosedInterstitialEndsAFailureSeries) {
    AdSettings s;
    s.video.available = false;
    s.interstitial.failRate = 0.5;  // the first load succeeds, the second fails...
    Start(s);
    ASSERT_TRUE(network_->IsInterstitialReady());
    Request(VideoKeys::load_last_history);
    network_->FinishAd();
    host_.Step(2);  // the load after the close fails once and is reloaded, which succeeds
    EXPECT_EQ(answers_, std::vector<bool>{true});
    EXPECT_EQ(AdsManager::LoadInterstitialCount(), 1);
    EXPECT_TRUE(network_->IsInterstitialReady());
    Request(VideoKeys::load_last_history);
    network_->FinishAd();  // the close comes at once and ends the series
    EXPECT_EQ(AdsManager::LoadInterstitialCount(), 0);
    host_.Step();
    EXPECT_EQ(answers_, (std::vector<bool>{true, true}));
}

TEST_F(Ads, AHandlerThatAsksAgainKeepsItsNewRequest) {
    Start(AdSettings{});
    std::vector<std::string> got;
    ads_->ShowRewardedAd(
        VideoKeys::next_level, Action<bool>([&](bool ok) {
            got.push_back(std::string("first ") + (ok ? "true" : "false"));
            // The next video is still loading: an interstitial stands in.
            ads_->ShowRewardedAd(
                VideoKeys::add_collection, Action<bool>([&](bool ok2) {
                    got.push_back(std::string("second ") + (ok2 ? "true" : "false"));
                }));
        }));
    network_->FinishAd();  // the reward and the video's close in one frame
    host_.Step();
    // The close's delivery was for the first request; the second keeps its handler.
    ASSERT_EQ(got, std::vector<std::string>{"first true"});
    ASSERT_TRUE(network_->showing());
    EXPECT_TRUE(ads_->IsShowingAds());
    network_->FinishAd();
    host_.Step();
    EXPECT_EQ(got, (std::vector<std::string>{"first true", "second true"}));
}

TEST_F(Ads, ARequestBeforeTheStartStepFindsNothing) {
    AdsManager::ResetLoadInterstitialCount();
    network_ = std::make_shared<HouseAdNetwork>(AdSettings{});
    AdNetwork::SetCurrent(network_);
    ads_ = AdsManager::Instance();
    Request(VideoKeys::next_level);
    EXPECT_EQ(answers_, std::vector<bool>{false});
    EXPECT_TRUE(answeredInCall_);
}

TEST(VideoKeys, ThePlacements) {
    EXPECT_EQ(VideoKeys::next_level, "next_level");
    EXPECT_EQ(VideoKeys::load_last_history, "load_last_history");
    EXPECT_EQ(VideoKeys::add_collection, "add_collection");
}
