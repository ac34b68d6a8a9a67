// The whole game from a fresh data folder through `brimly sim --start loading`, played the way a
// player would: the loading screen, the tutorial, the win screen, the tip, a skip, an undo
// refill and an extra tube by watched house ads, the popup when no video comes, the rating
// prompt, the quit prompt, the return from the background, and the settings switches, which
// must survive a restart. The analytics log then holds what the game reported, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs.h"
#include "SimProcess.h"
#include "platform/engine/base/LocalClock.h"
#include "rules/Board.h"

namespace {

namespace fs = std::filesystem;

// One frame of the sim's host, as `wait` takes it (whole frames, rounded up).
constexpr const char* kOneFrame = "wait 0.016";
constexpr double kFrame = 1.0 / 60.0;

class SimEndToEnd : public Brimly::Programs::ProgramTest {
  protected:
    std::vector<std::string> Args(const char* start) const {
        return {"--seed", "1", "--data-dir", (dir_ / "data").string(), "--start", start};
    }
    static void ExpectOk(const Json& answer, const std::string& what) {
        EXPECT_EQ(answer.Dump(), R"({"ok":true})") << what;
    }
    static std::vector<std::string> Popups(const Json& state) {
        std::vector<std::string> out;
        const Json popups = state.Get("popups");
        for (std::size_t i = 0; i < popups.Size(); ++i) out.push_back(popups.At(i).ToString());
        return out;
    }
    // A legal pour on the board as the state shows it, that leaves the level unwon.
    static std::pair<int, int> SomePour(const Json& state) {
        std::vector<std::vector<int>> tubes;
        const Json t = state.Get("tubes");
        for (std::size_t i = 0; i < t.Size(); ++i) {
            std::vector<int> layers;
            for (std::size_t k = 0; k < t.At(i).Size(); ++k)
                layers.push_back(t.At(i).At(k).ToInt());
            tubes.push_back(layers);
        }
        const auto board = Colvane::Rules::Board::FromColorLists(tubes);
        for (int from = 0; from < board.TubeCount(); ++from)
            for (int to = 0; to < board.TubeCount(); ++to) {
                if (from == to || !board.CanPour(from, to)) continue;
                auto next = board;
                next.Pour(from, to);
                if (!next.IsWon()) return {from, to};
            }
        return {-1, -1};
    }
    static void Pour(SimProcess& sim, std::pair<int, int> pour) {
        ASSERT_GE(pour.first, 0) << "no pour left";
        ExpectOk(sim.Send("tap " + std::to_string(pour.first)), "lift");
        ExpectOk(sim.Send("tap " + std::to_string(pour.second)), "pour");
        ExpectOk(sim.Send("settle"), "settle");
    }
};

TEST_F(SimEndToEnd, APlayerFromTheLoadingScreenToTheQuitPrompt) {
    // The programs read the wall clock; a run across midnight starts the second one on a new day.
    const int firstDay = LocalClock::LocalNow().day;
    {
        SimProcess sim(Args("loading"), (dir_ / "stderr").string());

        // The loading screen: at least 3 s, its bar filling all the while.
        Json state = sim.Send("state");
        ASSERT_EQ(state.GetString("scene", ""), "Loading");
        double bar = state.GetDouble("loadingBar", -1);
        EXPECT_GE(bar, 0.0);
        double lastLoading = state.GetDouble("time", -1);
        for (;;) {
            ExpectOk(sim.Send("wait 0.25"), "wait");
            state = sim.Send("state");
            if (state.GetString("scene", "") != "Loading") break;
            const double now = state.GetDouble("loadingBar", -1);
            EXPECT_GT(now, bar) << "at " << state.GetDouble("time", -1);
            bar = now;
            lastLoading = state.GetDouble("time", -1);
            ASSERT_LT(lastLoading, 10.0) << "the loading screen never ends";
        }
        EXPECT_GE(lastLoading, 3.0 - 0.25);
        EXPECT_LT(bar, 1.0) << "the switch comes before the bar's 6 s are up";
        ASSERT_EQ(state.GetString("scene", ""), "SampleScene");
        EXPECT_GE(state.GetDouble("time", -1), 3.0);
        // The loading scene scheduled the day's two reminders.
        const Json scheduled = sim.Send("notifications").Get("notifications");
        ASSERT_EQ(scheduled.Size(), 2u);
        EXPECT_EQ(scheduled.At(0).GetString("channel", ""), "channel_id_10");
        EXPECT_EQ(scheduled.At(1).GetString("channel", ""), "channel_id_8");

        // Level 1 and the tutorial: the hand points at the tube to lift; the other refuses.
        ExpectOk(sim.Send("wait 0.1"), "the game scene's start steps");
        state = sim.Send("state");
        EXPECT_EQ(state.GetInt("level", -1), 0);
        EXPECT_EQ(state.GetString("levelText", ""), "Level: 1");
        Json tutorial = state.Get("tutorial");
        EXPECT_TRUE(tutorial.GetBool("pending", false));
        EXPECT_EQ(tutorial.GetInt("step", -1), 0);
        ASSERT_FALSE(tutorial.Get("hand").IsNull());
        const int lift = tutorial.GetInt("hand", -1);
        const int other = 1 - lift;
        ExpectOk(sim.Send("tap " + std::to_string(other)), "the wrong tube");
        EXPECT_TRUE(sim.Send("state").Get("selected").IsNull()) << "the wrong tube was lifted";
        ExpectOk(sim.Send("tap " + std::to_string(lift)), "the hand's tube");
        state = sim.Send("state");
        EXPECT_EQ(state.GetInt("selected", -1), lift);
        EXPECT_EQ(state.Get("tutorial").GetInt("step", -1), 1);
        EXPECT_EQ(state.Get("tutorial").GetInt("hand", -1), other);
        ExpectOk(sim.Send("tap " + std::to_string(other)), "the pour");
        ExpectOk(sim.Send("settle"), "settle");
        ASSERT_TRUE(sim.Send("state").GetBool("won", false));

        // The win screen, 2 s after the last win effect starts.
        int playing = 0;
        double lastEffect = -1, winScreen = -1;
        for (int frame = 0; frame < 60 * 20 && winScreen < 0; ++frame) {
            state = sim.Send("state");
            const int now = state.GetInt("effectsPlaying", 0);
            if (now > playing) lastEffect = state.GetDouble("time", -1);
            playing = now;
            if (state.GetString("screen", "") == "win")
                winScreen = state.GetDouble("time", -1);
            else
                ExpectOk(sim.Send(kOneFrame), "frame");
        }
        ASSERT_GT(lastEffect, 0) << "no win effect played";
        ASSERT_GT(winScreen, 0) << "no win screen";
        EXPECT_NEAR(winScreen - lastEffect, 2.0, kFrame + 1e-6);

        // Next: level 2 with its tip.
        ExpectOk(sim.Send("press next"), "next");
        state = sim.Send("state");
        EXPECT_EQ(state.GetInt("level", -1), 1);
        EXPECT_EQ(state.GetString("screen", ""), "main");
        EXPECT_TRUE(state.Get("tutorial").GetBool("tip", false));
        EXPECT_FALSE(state.Get("tutorial").GetBool("pending", true));

        // Back from the background (before any ad: the return after one is taken for the ad's
        // own): the settings popup opens.
        ExpectOk(sim.Send("pause"), "pause");
        ExpectOk(sim.Send("resume"), "resume");
        EXPECT_EQ(Popups(sim.Send("state")), std::vector<std::string>{"PopupSeting"});

        // The switches: both off.
        Json switches = sim.Send("state").Get("switches");
        EXPECT_TRUE(switches.GetBool("sound", false));
        EXPECT_TRUE(switches.GetBool("vibrate", false));
        ExpectOk(sim.Send("press sound"), "sound");
        ExpectOk(sim.Send("press vibrate"), "vibrate");
        switches = sim.Send("state").Get("switches");
        EXPECT_FALSE(switches.GetBool("sound", true));
        EXPECT_FALSE(switches.GetBool("vibrate", true));
        ExpectOk(sim.Send("press settings-close"), "close the settings");
        EXPECT_TRUE(Popups(sim.Send("state")).empty());

        // Skip by a watched house ad.
        ExpectOk(sim.Send("ads auto off"), "ads auto off");
        ExpectOk(sim.Send("press skip"), "skip");
        Json ad = sim.Send("state").Get("ad");
        EXPECT_TRUE(ad.GetBool("showing", false));
        EXPECT_EQ(ad.GetString("kind", ""), "video");
        EXPECT_GT(ad.GetDouble("secondsLeft", 0), 4.9);
        EXPECT_EQ(sim.Send("state").GetInt("level", -1), 1) << "skipped before the video ended";
        EXPECT_FALSE(sim.Send("press undo").GetBool("ok", true)) << "the ad covers the screen";
        ExpectOk(sim.Send("ads finish"), "the video ends");
        state = sim.Send("state");
        EXPECT_EQ(state.GetInt("level", -1), 2);
        EXPECT_FALSE(state.Get("ad").GetBool("showing", true));

        // Undo refill by a video, once the free undos are spent.
        for (int i = 0; i < 3; ++i) Pour(sim, SomePour(sim.Send("state")));
        for (int i = 0; i < 3; ++i) {
            ExpectOk(sim.Send("press undo"), "undo");
            ExpectOk(sim.Send("settle"), "settle");
        }
        state = sim.Send("state");
        ASSERT_EQ(state.GetInt("backStep", -1), 0);
        EXPECT_EQ(state.GetString("undoText", ""), "0");
        const std::string tubes = state.Get("tubes").Dump();
        ExpectOk(sim.Send("press undo"), "undo with none left");
        EXPECT_EQ(sim.Send("state").Get("ad").GetString("kind", ""), "video");
        ExpectOk(sim.Send("ads finish"), "the video ends");
        state = sim.Send("state");
        EXPECT_EQ(state.GetInt("backStep", -1), 3);
        EXPECT_EQ(state.GetString("undoText", ""), "3");
        EXPECT_EQ(state.Get("tubes").Dump(), tubes) << "the video refills; it undoes nothing";

        // The extra tube by a video.
        const std::size_t count = state.Get("tubes").Size();
        ExpectOk(sim.Send("press add-tube"), "add-tube");
        EXPECT_EQ(sim.Send("state").Get("tubes").Size(), count) << "added before the video";
        ExpectOk(sim.Send("ads finish"), "the video ends");
        EXPECT_EQ(sim.Send("state").Get("tubes").Size(), count + 1);

        // No video and no interstitial: the popup says so, and nothing else happens.
        ExpectOk(sim.Send("ads video off"), "video off");
        ExpectOk(sim.Send("ads interstitial off"), "interstitial off");
        const std::size_t before = sim.Send("state").Get("tubes").Size();
        ExpectOk(sim.Send("press skip"), "skip without a video");
        state = sim.Send("state");
        EXPECT_EQ(Popups(state), std::vector<std::string>{"AdsMissingPopup"});
        EXPECT_EQ(state.GetInt("level", -1), 2);
        EXPECT_EQ(state.Get("tubes").Size(), before);
        EXPECT_NE(sim.Send("press reset").GetString("error", "").find("covered"), std::string::npos)
            << "the popup covers the screen";
        ExpectOk(sim.Send("press ads-missing-close"), "close the popup");
        EXPECT_TRUE(Popups(sim.Send("state")).empty());
        ExpectOk(sim.Send("ads video on"), "video on");

        // Entering level 15 asks for a rating.
        ExpectOk(sim.Send("level 14"), "level 14");
        state = sim.Send("state");
        EXPECT_EQ(state.GetString("levelText", ""), "Level: 15");
        EXPECT_EQ(Popups(state), std::vector<std::string>{"RatePopup"});
        ExpectOk(sim.Send("press rate-later"), "later");
        EXPECT_TRUE(Popups(sim.Send("state")).empty());

        // The back key: the quit prompt, closed by the back key again, then opened and cancelled.
        ExpectOk(sim.Send("back"), "back");
        EXPECT_EQ(Popups(sim.Send("state")), std::vector<std::string>{"PopupQuit"});
        ExpectOk(sim.Send("back"), "back again: the prompt closes");
        EXPECT_TRUE(Popups(sim.Send("state")).empty());
        ExpectOk(sim.Send("back"), "back once more");
        EXPECT_EQ(Popups(sim.Send("state")), std::vector<std::string>{"PopupQuit"});
        ExpectOk(sim.Send("press cancel-quit"), "cancel");
        EXPECT_TRUE(Popups(sim.Send("state")).empty());

        ExpectOk(sim.Send("quit"), "quit");
        EXPECT_EQ(sim.Close(), 0);
    }

    // A restart keeps the switches and the level; a second start on the same day schedules
    // no reminders and cancels the first start's.
    {
        const int secondDay = LocalClock::LocalNow().day;
        SimProcess sim(Args("loading"), (dir_ / "stderr2").string());
        Json state;
        for (int i = 0; i < 40 && (state = sim.Send("state")).GetString("scene", "") == "Loading";
             ++i)
            ExpectOk(sim.Send("wait 0.25"), "wait");
        ASSERT_EQ(state.GetString("scene", ""), "SampleScene");
        EXPECT_EQ(state.GetInt("level", -1), 14);
        const std::size_t reminders = sim.Send("notifications").Get("notifications").Size();
        if (secondDay == firstDay && LocalClock::LocalNow().day == firstDay) {
            EXPECT_EQ(reminders, 0u);
        } else if (secondDay != firstDay) {
            EXPECT_EQ(reminders, 2u) << "a new day schedules the reminders again";
        }
        ExpectOk(sim.Send("press settings"), "settings");
        const Json switches = sim.Send("state").Get("switches");
        EXPECT_FALSE(switches.GetBool("sound", true));
        EXPECT_FALSE(switches.GetBool("vibrate", true));
        EXPECT_EQ(sim.Close(), 0);
    }

    // What the game reported, in order, with its parameters.
    std::vector<std::string> events;
    for (const std::string& line :
         Brimly::Programs::Lines(Brimly::Programs::Slurp(dir_ / "data" / "analytics.jsonl"))) {
        Json entry;
        std::string error;
        ASSERT_TRUE(Json::Parse(line, entry, error)) << line;
        EXPECT_FALSE(entry.GetString("t", "").empty()) << line;
        events.push_back(entry.GetString("name", "") + " " + entry.Get("params").Dump());
    }
    EXPECT_EQ(events, (std::vector<std::string>{
                          "social_activate_app {}",
                          R"(play_level {"Level":1})",
                          R"(play_level {"Level":2})",
                          "Complete_Next_Level_Video {}",
                          R"(play_level {"Level":3})",
                          R"(play_level {"Level":15})",
                          "ShowPopupRate {}",
                          "ShowPopupQuitApp {}",
                          "ShowPopupQuitApp {}",
                          "social_activate_app {}",
                          R"(play_level {"Level":15})",
                      }));
}

}  // namespace
