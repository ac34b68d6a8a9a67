// The sim's commands around the tubes: buttons tapped through the event system (and refused when
// the player could not tap them), `level`, the house ads it drives, the pause notification, the
// analytics log and the notifications it reports.
#include <gtest/gtest.h>

#include <string>

#include "SimTables.h"
#include "app/sim/CommandParser.h"
#include "app/sim/Simulator.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/NotificationService.h"
#include "screens/GameplayUI.h"
#include "services/AdsManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"
#include "services/VideoKeys.h"

namespace {

using Brimly::Sim::CommandParser;
using Brimly::Sim::Simulator;

const Brimly::SimTables::Level kOnePour = {{1, 1, 1}, {1}, {}};

// One command line's answer.
Json Line(Simulator& sim, const std::string& line) {
    const auto parsed = CommandParser::Parse(line);
    EXPECT_EQ(parsed.status, Brimly::Sim::ParsedLine::Status::Ok) << line << ": " << parsed.error;
    return sim.Execute(parsed.command);
}

std::string Error(const Json& answer) {
    return answer.GetString("error", "");
}

// The game screen brings the ads facade to life at its start; it starts the network in its
// own start step, and the first ads load in the frame after.
std::unique_ptr<Simulator> Start() {
    auto sim = Brimly::SimTables::Start(
        Brimly::SimTables::kFirstFreeLevel,
        Brimly::SimTables::Table(std::vector<Brimly::SimTables::Level>(4, kOnePour)));
    if (sim) {
        Game::Common::AdsManager::Instance();
        sim->Wait(0.05);
    }
    return sim;
}

// Wins the one-pour level and waits for the win screen.
void Win(Simulator& sim) {
    sim.Tap(1);
    sim.Tap(0);
    ASSERT_TRUE(sim.Settle());
    ASSERT_TRUE(sim.Won());
}

TEST(SimButtons, NextIsTappedOnTheWinScreenOnly) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    EXPECT_EQ(Error(Line(*sim, "press next")), "next: BtnNext is hidden");
    Win(*sim);
    // The win sequence covers the screen until the win screen comes.
    EXPECT_EQ(Error(Line(*sim, "press reset")).rfind("reset: BtnReset is covered by WaitBg", 0),
              0u);
    sim->Wait(0.1);
    EXPECT_EQ(Line(*sim, "state").GetString("screen", ""), "main");
    while (Line(*sim, "state").GetString("screen", "") != "win") {
        ASSERT_LT(sim->time(), 30.0) << "no win screen";
        sim->StepFrame();
    }
    const int before = sim->host().frame();
    EXPECT_EQ(Line(*sim, "press next").Dump(), R"({"ok":true})");
    EXPECT_EQ(sim->host().frame() - before, 2) << "press, one frame, release, one frame";
    const Json state = Line(*sim, "state");
    EXPECT_EQ(state.GetInt("level", -1), Brimly::SimTables::kFirstFreeLevel + 1);
    EXPECT_EQ(state.GetString("screen", ""), "main");
    EXPECT_EQ(state.GetString("levelText", ""), "Level: 4");
}

TEST(SimButtons, AButtonThatIsNotInteractableIsRefused) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    GameplayUI::Instance()->btnAddCollection->interactable(false);
    const Json before = Line(*sim, "state");
    EXPECT_EQ(Error(Line(*sim, "press add-tube")),
              "add-tube: BtnAddCollection is not interactable");
    EXPECT_EQ(Line(*sim, "state").Get("tubes").Dump(), before.Get("tubes").Dump());
    GameplayUI::Instance()->btnAddCollection->interactable(true);
    EXPECT_EQ(Line(*sim, "press add-tube").Dump(), R"({"ok":true})");
    EXPECT_EQ(sim->TubeCount(), 4);
}

TEST(SimButtons, AButtonMissingFromTheSceneIsNamed) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    if (GameObject* skip = GameObject::Find("BtnSkip")) GameObject::Destroy(skip);
    sim->Wait(0.02);
    EXPECT_EQ(Error(Line(*sim, "press skip")), "skip: the SampleScene scene has no BtnSkip");
}

TEST(SimStart, TheLoadingSceneOpensTheGameSceneAtTheGivenLevel) {
    Brimly::Sim::SimOptions options;
    options.seed = 1;
    options.start = Brimly::Sim::SimOptions::Start::Loading;
    options.levelTable =
        Brimly::SimTables::Table(std::vector<Brimly::SimTables::Level>(4, kOnePour));
    options.level = 4;
    std::string error;
    EXPECT_FALSE(Simulator::Create(options, error));
    EXPECT_EQ(error, "--level 4: the level table has 4 levels (0 to 3)");
    options.level = 3;
    auto sim = Simulator::Create(options, error);
    ASSERT_TRUE(sim) << error;
    EXPECT_EQ(Line(*sim, "state").GetString("scene", ""), "Loading");
    EXPECT_TRUE(Line(*sim, "tap 0").Contains("error")) << "no tubes on the loading scene";
    while (Line(*sim, "state").GetString("scene", "") == "Loading") {
        ASSERT_LT(sim->time(), 10.0);
        sim->StepFrame();
    }
    EXPECT_EQ(Line(*sim, "state").GetInt("level", -1), 3);
}

TEST(SimLevel, GoesToTheLevelAsNextDoesAndRefusesOneOutsideTheTable) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    EXPECT_EQ(Error(Line(*sim, "level 4")), "level: no level 4 (the table has 4, 0 to 3)");
    for (int level : {0, 3, 1}) {
        EXPECT_EQ(Line(*sim, "level " + std::to_string(level)).Dump(), R"({"ok":true})");
        const Json state = Line(*sim, "state");
        EXPECT_EQ(state.GetInt("level", -1), level);
        EXPECT_EQ(state.GetString("levelText", ""), "Level: " + std::to_string(level + 1));
    }
}

// The house ad a request shows, driven by the sim's `ads` lines, answers as the network stands.
struct AdRow {
    const char* name;
    std::vector<std::string> before;  // `ads` lines before the request
    const char* shown;                // the state's ad kind right after the request, or ""
    const char* end;                  // "ads finish", "ads close" or "" for none
    std::vector<bool> answers;
};

class SimAds : public testing::TestWithParam<AdRow> {};

TEST_P(SimAds, AnswerAsTheNetworkStands) {
    const AdRow& row = GetParam();
    auto sim = Start();
    ASSERT_TRUE(sim);
    EXPECT_EQ(Line(*sim, "ads auto off").Dump(), R"({"ok":true})");
    for (const std::string& line : row.before) EXPECT_EQ(Line(*sim, line).Dump(), R"({"ok":true})");
    sim->Wait(1.5);  // loads take a second of real time
    std::vector<bool> answers;
    Game::Common::AdsManager::Instance()->ShowRewardedAd(
        Game::Common::VideoKeys::add_collection,
        Action<bool>([&](bool ok) { answers.push_back(ok); }));
    const Json ad = Line(*sim, "state").Get("ad");
    EXPECT_EQ(ad.GetBool("showing", false), std::string(row.shown) != "");
    EXPECT_EQ(ad.Get("kind").IsNull() ? "" : ad.GetString("kind", "?"), std::string(row.shown));
    if (*row.shown) {
        EXPECT_NEAR(ad.GetDouble("secondsLeft", 0), HouseAdOverlay::kCountdownSeconds, 0.05);
    }
    if (*row.end) {
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(Line(*sim, row.end).Dump(), R"({"ok":true})");
    }
    EXPECT_EQ(answers, row.answers);
    EXPECT_FALSE(Line(*sim, "state").Get("ad").GetBool("showing", true));
    EXPECT_EQ(Error(Line(*sim, "ads finish")), "ads: no ad is on screen");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SimAds,
    testing::Values(AdRow{"VideoWatched", {}, "video", "ads finish", {true}},
                    AdRow{"VideoClosedEarly", {}, "video", "ads close", {}},
                    AdRow{
                        "OnlyInterstitial", {"ads video off"}, "interstitial", "ads close", {true}},
                    AdRow{"Neither", {"ads video off", "ads interstitial off"}, "", "", {false}}),
    [](const auto& p) { return std::string(p.param.name); });

// The same rows through the extra-tube button, as the player meets them.
struct ButtonAdRow {
    const char* name;
    std::vector<std::string> before;
    const char* end;  // "ads finish", "ads close" or "" for none
    int tubes;        // after the end
    std::vector<std::string> popups;
};

class SimAdButton : public testing::TestWithParam<ButtonAdRow> {};

TEST_P(SimAdButton, GivesTheTubeOrSaysNoVideoCame) {
    const ButtonAdRow& row = GetParam();
    auto sim = Start();
    ASSERT_TRUE(sim);
    Line(*sim, "ads auto off");
    for (const std::string& line : row.before) Line(*sim, line);
    EXPECT_EQ(Line(*sim, "press add-tube").Dump(), R"({"ok":true})");
    if (*row.end) {
        EXPECT_EQ(Line(*sim, row.end).Dump(), R"({"ok":true})");
    }
    const Json state = Line(*sim, "state");
    EXPECT_EQ(static_cast<int>(state.Get("tubes").Size()), row.tubes);
    Json popups = Json::Array();
    for (const std::string& p : row.popups) popups.Push(p);
    EXPECT_EQ(state.Get("popups").Dump(), popups.Dump());
    EXPECT_FALSE(state.Get("ad").GetBool("showing", true));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SimAdButton,
    testing::Values(
        ButtonAdRow{"VideoWatched", {}, "ads finish", 4, {}},
        ButtonAdRow{"VideoClosedEarly", {}, "ads close", 3, {}},
        ButtonAdRow{"OnlyInterstitial", {"ads video off"}, "ads close", 4, {}},
        ButtonAdRow{
            "Neither", {"ads video off", "ads interstitial off"}, "", 3, {"AdsMissingPopup"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SimAds, InAutoModeEveryAdFinishesAtOnce) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    std::vector<bool> answers;
    Game::Common::AdsManager::Instance()->ShowRewardedAd(
        Game::Common::VideoKeys::next_level, Action<bool>([&](bool ok) { answers.push_back(ok); }));
    EXPECT_EQ(Line(*sim, "wait 0").Dump(), R"({"ok":true})");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(SimAds, InterstitialFailuresInARowStopReloadingAfterThree) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    Line(*sim, "ads interstitial off");
    Line(*sim, "ads video off");
    const int before = sim->ads().loadRequests(HouseAdNetwork::Kind::Interstitial);
    // Nothing to show: the request asks for an interstitial, whose loads fail.
    Game::Common::AdsManager::Instance()->ShowRewardedAd(Game::Common::VideoKeys::next_level, {});
    sim->Wait(1);
    EXPECT_EQ(sim->ads().loadRequests(HouseAdNetwork::Kind::Interstitial), before + 1 + 3);
}

TEST(SimPause, ReachesTheApplicationAndComesBack) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    Line(*sim, "pause");
    EXPECT_TRUE(Application::isPaused());
    Line(*sim, "resume");
    EXPECT_FALSE(Application::isPaused());
}

// The house ad pauses the game around itself as an SDK's screen would, so the return from the
// ad opens nothing and the next return from elsewhere opens the settings again.
TEST(SimPause, AReturnAfterAnAdOpensTheSettingsAgain) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    Line(*sim, "ads auto off");
    Line(*sim, "press add-tube");
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(Line(*sim, "ads finish").Dump(), R"({"ok":true})");
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(Line(*sim, "state").Get("popups").Dump(), "[]");
    Line(*sim, "pause");
    Line(*sim, "resume");
    sim->Wait(0.1);
    EXPECT_EQ(Line(*sim, "state").Get("popups").Dump(), R"(["PopupSeting"])");
}

TEST(SimSocial, ItsScreensStopGameTimeWhileTheyCoverTheGame) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    Game::Common::FacebookManager::Instance();  // the loading scene places it in the game
    sim->Wait(0.1);  // the social SDK answers its start-up on the next frame
    Line(*sim, "social cover on");
    const double t = sim->time();
    Line(*sim, "wait 1");
    EXPECT_DOUBLE_EQ(sim->time(), t);
    Line(*sim, "social cover off");
    Line(*sim, "wait 1");
    EXPECT_GT(sim->time(), t + 0.9);
}

TEST(SimEvents, AreTheAnalyticsLogOfThisRun) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    // Its readiness check completes in the frame after it comes to life.
    Game::Common::FirebaseManager::Instance();
    sim->Wait(0.1);
    Game::Common::FirebaseManager::Instance()->LogEventPlayLevel(12);
    Game::Common::FirebaseManager::Instance()->LogEvent("RateApp");
    const Json events = Line(*sim, "events").Get("events");
    ASSERT_GE(events.Size(), 2u);
    const std::size_t n = events.Size();
    EXPECT_EQ(events.At(n - 2).Dump(), R"({"name":"play_level","params":{"Level":12}})");
    EXPECT_EQ(events.At(n - 1).Dump(), R"({"name":"RateApp","params":{}})");
}

TEST(SimNotifications, ListWhatIsScheduled) {
    auto sim = Start();
    ASSERT_TRUE(sim);
    NotificationService::Current().CancelAllNotifications();
    Notification n;
    n.title = "T";
    n.text = "X";
    n.fireTime = 1000;
    n.repeatInterval = 86400;
    NotificationService::Current().SendNotification(n, "channel_id_10");
    EXPECT_EQ(Line(*sim, "notifications").Dump(),
              R"({"ok":true,"notifications":[{"channel":"channel_id_10","title":"T","text":"X",)"
              R"("fireTime":1000,"repeat":86400}]})");
}

}  // namespace
