// The game scene at rest runs no game code: its frames are idle (nothing to draw anew), the
// engine has nothing due, and the first tap ends the idle run. Every screen a player meets comes
// to rest so once its animations end, or, where the game keeps an endless pulse going (the
// tutorial's hand, the extra-tube hint), only that pulse is due, at the pace the window sets.
#include <functional>
#include <string>

#include "core/PlayFixture.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "screens/ScreenFixture.h"
#include "screens/Tutorials.h"

namespace {

class RestTest : public PlayFixture {
  protected:
    Engine& engine() { return host->engine(); }
    // Steps until a frame is idle and nothing waits; false when that takes over `frames`.
    bool StepUntilRest(int frames = 600) {
        return host->StepUntil(
            [this] {
                return !engine().lastFrameActive() && engine().SecondsUntilDue() == Engine::kNever;
            },
            frames);
    }
    // Steps `frames` frames and answers how many of them were idle.
    int IdleFrames(int frames) {
        int idle = 0;
        for (int i = 0; i < frames; ++i) {
            host->Step();
            idle += !engine().lastFrameActive();
        }
        return idle;
    }
    void TapTube(int i) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(tube(i).transform()->position());
        TapAt(Vector2(p.x, p.y));
    }
    const Level kBoard{{1, 2}, {2, 1}, {}};
};

TEST_F(RestTest, AStillBoardHasIdleFramesAndATapEndsThem) {
    Play({kBoard, kBoard, kBoard}, 2);
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(120), 120);
    EXPECT_EQ(engine().SecondsUntilDue(), Engine::kNever);
    for (int i = 0; i < tubes(); ++i) EXPECT_FALSE(tube(i).tickEnabled()) << i;
    EXPECT_FALSE(ui().tutorials->tickEnabled());

    host->PointerDown(0, SlotOnScreen(0));
    host->Step();
    EXPECT_TRUE(engine().lastFrameActive());
    EXPECT_TRUE(tube(0).busy());  // lifting
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0);
    host->PointerUp(0, SlotOnScreen(0));
    host->Step();

    // Lifted and still: idle again, until the pour starts everything moving.
    ASSERT_TRUE(StepUntilRest(60));
    Tap(2);
    EXPECT_TRUE(engine().lastFrameActive());
    Settle();
    EXPECT_EQ(Board(), (Level{{1}, {2, 1}, {2}}));
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(60), 60);
    for (int i = 0; i < tubes(); ++i)
        EXPECT_EQ(tube(i).transform()->position(), game().spawnPositions[i]->position()) << i;
}

// The hands of the first level pulse while their steps show; once the tutorial is over the next
// level rests like any other.
TEST_F(RestTest, TheLevelAfterTheTutorialRestsToo) {
    tutorialsIndex = 0;
    withoutAuthoredSteps = true;
    Play({{{1, 1, 1}, {1}}, kBoard});
    Tutorials& tut = *ui().tutorials;
    for (int i = 0; i < 2; ++i) {
        GameObject* step = GameObject::Create("Step" + std::to_string(i));
        GameObject::Create("Hand", step->transform());
        step->SetActive(false);
        tut.tutorials.emplace_back(step);
    }
    game().ResetLevel();
    EXPECT_EQ(IdleFrames(60), 0);
    TapTube(1);
    TapTube(0);
    Settle();
    ASSERT_TRUE(game().isWin);
    host->Advance(2.5);
    ASSERT_TRUE(ui().winScreen->activeSelf());
    ui().OnNextLevel();
    ASSERT_TRUE(StepUntilRest());
    EXPECT_EQ(IdleFrames(60), 60);
    EXPECT_FALSE(tut.dontClick->activeSelf());
}

// The tutorial's level at rest: its hands' endless pulse is all that moves, so with a pace set
// for endless tweens (the window's) the engine has nothing due before it; the cover still
// shows, and a tap on the step's tube has the next frame due at once.
TEST_F(RestTest, OnTheTutorialsLevelOnlyThePulseIsDueAtItsPace) {
    tutorialsIndex = 0;
    Play({{{1, 1, 1}, {1}}, kBoard});
    Tutorials& tut = *ui().tutorials;
    ASSERT_TRUE(tut.HasTutorial());
    TweenEngine::Instance().endlessFramePeriod(1.0 / 30.0);
    host->Advance(1.0);
    EXPECT_DOUBLE_EQ(engine().SecondsUntilDue(), 1.0 / 30.0);
    EXPECT_FALSE(tut.tickEnabled());
    EXPECT_TRUE(tut.dontClick->activeSelf());
    TweenEngine::Instance().endlessFramePeriod(0.0);
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0) << "unpaced, the pulse wants every frame";

    TweenEngine::Instance().endlessFramePeriod(1.0 / 30.0);
    TapTube(1);
    EXPECT_EQ(engine().SecondsUntilDue(), 0.0);
    EXPECT_TRUE(tube(1).busy());
}

// The window's pace for endless tweens.
constexpr double kPace = 1.0 / 30.0;
// The scene the game starts on; SampleScene::Register registers it too.
constexpr const char* kLoadingScene = "Loading";

class RestAudit;

using Levels = std::vector<std::vector<std::vector<int>>>;
// Two pours on offer (0 onto 2, 1 onto 2), neither of which wins.
const std::vector<std::vector<int>> kOpen{{1, 2}, {2, 1}, {}};
const std::vector<std::vector<int>> kEasy{{1, 1, 1}, {1}};
// No pour on offer from the start: the extra-tube hint pulses.
const std::vector<std::vector<int>> kStuck{{1, 2, 1, 2}, {2, 1, 2, 1}};
// A complete tube, one pour from it (3 onto 2) that completes another, and one that wins.
const std::vector<std::vector<int>> kCorks{{1, 1, 1, 1}, {3, 3, 2}, {2, 2, 2}, {3, 3}};

struct RestCase {
    const char* name;
    Levels levels = Levels(1, kOpen);
    int current = 0;
    int tutorialsIndex = 99;   // finished
    bool fromLoading = false;  // the game starts on the loading screen, as it does
    bool houseAds = false;     // the desktop's own ad network instead of the scripted one
    std::function<void(RestAudit&)> reach = {};  // from the level's first frame to the state
    // What the player sees there (objects by name), and what not.
    std::vector<const char*> shown = {"MainScreen"};
    std::vector<const char*> hidden = {};
    // The endless pulse the game keeps up there (none: the state is still).
    std::function<std::vector<GameObject*>(RestAudit&)> pulse = {};
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class RestAudit : public ScreenFixture, public ::testing::WithParamInterface<RestCase> {
  public:
    ~RestAudit() override {
        if (host) Screen::SetResolution(width_, height_);
    }
    Engine& engine() { return host->engine(); }
    using PlayFixture::game;
    using PlayFixture::host;
    using PlayFixture::Pour;
    using PlayFixture::Settle;
    using PlayFixture::Tap;
    using PlayFixture::tubes;
    using PlayFixture::ui;
    using ScreenFixture::ads;
    using ScreenFixture::Press;
    int corks() {
        int n = 0;
        for (int i = 0; i < tubes(); ++i) n += tube(i).done();
        return n;
    }
    static GameObject* Shown(const char* name) {
        for (const auto& o : GameObject::All())
            if (o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }

    // A tap on a button at the centre of its rectangle, through the event system, where the
    // finger would land on it and on nothing above it.
    void Press(const std::string& name) {
        GameObject* object = Shown(name.c_str());
        ASSERT_NE(object, nullptr) << name << " is not shown";
        ASSERT_TRUE(object->GetComponent<Button>()->IsInteractable()) << name;
        Canvas::UpdateAllLayouts();
        const auto corners = object->rectTransform()->GetWorldCorners();
        const Vector3 c = (corners[0] + corners[2]) * 0.5f;
        GameObject* hit = EventSystem::Raycast(Vector2(c.x, c.y));
        ASSERT_TRUE(hit && hit->transform()->IsChildOf(object->transform()))
            << name << " is covered by " << (hit ? hit->name() : "nothing");
        TapAt(Vector2(c.x, c.y));
    }
    void Back() { Press(KeyCode::Escape); }
    void Wait(double seconds) { host->Advance(seconds); }
    // Wins a level of kEasy and waits for the win card.
    void WinEasy() {
        Pour(1, 0);
        Settle();
        ASSERT_TRUE(game().isWin);
        ASSERT_TRUE(host->StepUntil([this] { return ui().winScreen->activeSelf(); }, 600));
    }
    void Start(const RestCase& c) {
        {
            Host probe;  // the screen's size before the case, which one case changes
            width_ = Screen::width();
            height_ = Screen::height();
        }
        tutorialsIndex = c.tutorialsIndex;
        withAuthoredWinEffects = true;
        if (c.houseAds) {
            house = std::make_shared<HouseAdNetwork>(AdSettings{});
            AdNetwork::SetCurrent(house);
            Play(c.levels, c.current);
            host->Step(2);  // the facades' start steps
            return;
        }
        if (!c.fromLoading) {
            Open(c.levels, c.current);
            return;
        }
        // The loading scene opens the game scene on the shipped table, as the game starts.
        ads = std::make_shared<ScriptedAds>();
        analytics = std::make_shared<RecordingAnalytics>();
        AdNetwork::SetCurrent(ads);
        AnalyticsService::SetCurrent(analytics);
        PreferenceStore::SetCurrent(nullptr);
        PreferenceStore::Current().SetString(
            DataManager::UserDataKey, "{\"CurrentLevel\":" + std::to_string(c.current) +
                                          ",\"TutorialsIndex\":" + std::to_string(tutorialsIndex) +
                                          "}");
        Brimly::Content::SampleScene::Register();
        host = std::make_unique<Host>(kLoadingScene);
        ASSERT_TRUE(host->StepUntil(
            [] {
                return GameplayUI::Instance() &&
                       SceneManager::GetActiveScene().name == Brimly::Content::SampleScene::kName;
            },
            600));
    }

    std::shared_ptr<HouseAdNetwork> house;

  private:
    int width_ = 0, height_ = 0;
};

std::vector<GameObject*> Hint(RestAudit& t) {
    return {t.ui().addCollectionTut.Get()};
}
// The hand of the step showing first: the hidden steps' hands pulse along with it.
std::vector<GameObject*> Hands(RestAudit& t) {
    std::vector<GameObject*> hands;
    for (const auto& step : t.ui().tutorials->tutorials) {
        GameObject* hand = step->transform()->GetChild(0)->gameObject();
        if (step->activeSelf())
            hands.insert(hands.begin(), hand);
        else
            hands.push_back(hand);
    }
    return hands;
}

void Settings(RestAudit& t) {
    t.Press("BtnSetting");
    t.Wait(1);
}
void WinThenNext(RestAudit& t) {
    t.WinEasy();
    t.Press("BtnNext");
}

const RestCase kCases[] = {
    {.name = "StillBoard"},
    {.name = "LoadingScreenHandedOver", .current = 2, .fromLoading = true},
    {.name = "LoadingScreenOnTheTutorialsLevel",
     .tutorialsIndex = 0,
     .fromLoading = true,
     .shown = {"Tutorial0"},
     .pulse = Hands},
    {.name = "TutorialsSecondStep",
     .levels = Levels(1, kEasy),
     .tutorialsIndex = 0,
     .reach = [](RestAudit& t) { t.Tap(0); },
     .shown = {"Tutorial1"},
     .hidden = {"Tutorial0"},
     .pulse = Hands},
    {.name = "SettingsOpen", .reach = Settings, .shown = {"PopupSeting", "OnSound"}},
    {.name = "SettingsClosed",
     .reach =
         [](RestAudit& t) {
             Settings(t);
             t.Press("BtnSettingClose");
         },
     .hidden = {"PopupSeting"}},
    {.name = "SoundFlipped",
     .reach =
         [](RestAudit& t) {
             Settings(t);
             t.Press("BtnSound");
         },
     .shown = {"PopupSeting", "OffSound"}},
    {.name = "VibrationFlipped",
     .reach =
         [](RestAudit& t) {
             Settings(t);
             t.Press("BtnVibrate");
         },
     .shown = {"PopupSeting", "OffVibrate"}},
    {.name = "SymbolsFlipped",
     .reach =
         [](RestAudit& t) {
             Settings(t);
             t.Press("BtnSymbols");
         },
     .shown = {"PopupSeting", "OnSymbols"}},
    {.name = "SwitchesFlippedAndClosed",
     .reach =
         [](RestAudit& t) {
             Settings(t);
             for (const char* name : {"BtnSound", "BtnVibrate", "BtnSymbols", "BtnSettingClose"})
                 t.Press(name);
         },
     .hidden = {"PopupSeting"}},
    {.name = "QuitPrompt", .reach = [](RestAudit& t) { t.Back(); }, .shown = {"PopupQuit"}},
    {.name = "QuitPromptCancelled",
     .reach =
         [](RestAudit& t) {
             t.Back();
             t.Wait(1);
             t.Press("BtnCancelQuit");
         },
     .hidden = {"PopupQuit"}},
    {.name = "RatePrompt",
     .levels = Levels(16, kEasy),
     .current = 13,
     .reach = WinThenNext,
     .shown = {"RatePopup"}},
    {.name = "RatePromptPutOff",
     .levels = Levels(16, kEasy),
     .current = 13,
     .reach =
         [](RestAudit& t) {
             WinThenNext(t);
             t.Wait(1);
             t.Press("BtnRateLater");
         },
     .hidden = {"RatePopup"}},
    {.name = "AdsMissing",
     .reach = [](RestAudit& t) { t.Press("BtnAddCollection"); },
     .shown = {"AdsMissingPopup"}},
    {.name = "AdsMissingClosed",
     .reach =
         [](RestAudit& t) {
             t.Press("BtnAddCollection");
             t.Wait(1);
             t.Press("BtnAdsMissingClose");
         },
     .hidden = {"AdsMissingPopup"}},
    {.name = "ExtraTubeHint",
     .levels = Levels(1, kStuck),
     .shown = {"AddCollectionTut"},
     .pulse = Hint},
    {.name = "WinCard",
     .levels = Levels(2, kEasy),
     .reach = [](RestAudit& t) { t.WinEasy(); },
     .shown = {"WinScreen", "TxtPours"},
     .hidden = {"MainScreen"}},
    {.name = "NextLevel",
     .levels = Levels(2, kEasy),
     .reach = WinThenNext,
     .hidden = {"WinScreen"}},
    {.name = "EveryTubeCorkedBeforeTheWin",
     .levels = Levels(1, kCorks),
     .reach =
         [](RestAudit& t) {
             t.Pour(1, 2);
             t.Settle();
             EXPECT_EQ(t.corks(), 2);
         }},
    {.name = "AfterAPour",
     .reach =
         [](RestAudit& t) {
             t.Pour(0, 2);
             t.Settle();
         }},
    {.name = "AfterAnUndo",
     .reach =
         [](RestAudit& t) {
             t.Pour(0, 2);
             t.Settle();
             t.Press("BtnUndo");
         }},
    {.name = "AfterARestart",
     .reach =
         [](RestAudit& t) {
             t.Pour(0, 2);
             t.Settle();
             t.Press("BtnReset");
         }},
    {.name = "AfterAddingATube",
     .reach =
         [](RestAudit& t) {
             t.ads->video = true;
             t.Press("BtnAddCollection");
             t.ads->Reward();
             t.host->Step();  // the reward's answer
             t.Settle();
             EXPECT_EQ(t.tubes(), 4);
         }},
    {.name = "AfterAHouseAdWatched",
     .houseAds = true,
     .reach =
         [](RestAudit& t) {
             t.Wait(2);  // the first video loads
             t.Press("BtnAddCollection");
             ASSERT_TRUE(t.house->showing());
             t.Wait(HouseAdOverlay::kCountdownSeconds + 1);
             t.Settle();
             EXPECT_EQ(t.tubes(), 4);
         }},
    {.name = "AfterAHouseAdClosedEarly",
     .houseAds = true,
     .reach =
         [](RestAudit& t) {
             t.Wait(2);
             t.Press("BtnAddCollection");
             t.Wait(1);
             t.Press("Close");
             ASSERT_FALSE(t.house->showing());
             EXPECT_EQ(t.tubes(), 3);
         }},
    {.name = "AfterATapOnACorkedTube",
     .levels = Levels(1, kCorks),
     .reach = [](RestAudit& t) { t.Tap(0); }},
    {.name = "AfterAPourOntoAFullTube",
     .levels = Levels(1, kCorks),
     .reach =
         [](RestAudit& t) {
             t.Tap(2);
             t.Tap(0);
         }},
    {.name = "AfterAPutDown",
     .reach =
         [](RestAudit& t) {
             t.Tap(0);
             t.Tap(0);
         }},
    {.name = "AfterAHint",
     .levels = Levels(1, kCorks),
     .reach = [](RestAudit& t) { t.Press("BtnHint"); }},
    {.name = "AfterAHintWithNoWayThrough", .reach = [](RestAudit& t) { t.Press("BtnHint"); }},
    {.name = "AfterAResize",
     .reach =
         [](RestAudit& t) {
             t.Wait(1);
             Screen::SetResolution(1170, 2532);
             t.host->Step();
         }},
};

// Steps until the engine has nothing due but `pulse` allows; false when that takes over `frames`.
bool StepUntilRest(RestAudit& t, double due, int frames = 900) {
    return t.host->StepUntil(
        [&] {
            return (due != Engine::kNever || !t.engine().lastFrameActive()) &&
                   t.engine().SecondsUntilDue() == due;
        },
        frames);
}

TEST_P(RestAudit, ComesToRestOnceItsAnimationsEnd) {
    const RestCase& c = GetParam();
    Start(c);
    if (HasFatalFailure()) return;
    TweenEngine::Instance().endlessFramePeriod(kPace);
    if (c.reach) c.reach(*this);
    if (HasFatalFailure()) return;
    const double due = c.pulse ? kPace : Engine::kNever;
    ASSERT_TRUE(StepUntilRest(*this, due)) << "still due: " << engine().SecondsUntilDue();
    for (const char* name : c.shown) EXPECT_TRUE(Shown(name)) << name;
    for (const char* name : c.hidden) EXPECT_FALSE(Shown(name)) << name;
    // And it stays so: nothing comes due later, and no frame does anything.
    int active = 0;
    for (int i = 0; i < 120; ++i) {
        host->Step();
        active += engine().lastFrameActive();
        ASSERT_EQ(engine().SecondsUntilDue(), due) << "frame " << i;
    }
    if (!c.pulse) {
        EXPECT_EQ(active, 0);
        return;
    }
    // The pulse is what keeps the frames busy: with it stopped the screen is still.
    const std::vector<GameObject*> pulses = c.pulse(*this);
    ASSERT_FALSE(pulses.empty());
    ASSERT_TRUE(pulses[0]->activeInHierarchy());
    EXPECT_TRUE(TweenEngine::Instance().IsTweening(pulses[0]->transform()));
    for (GameObject* pulse : pulses) TweenEngine::Instance().KillTweensOf(pulse->transform());
    ASSERT_TRUE(StepUntilRest(*this, Engine::kNever, 60));
    for (int i = 0; i < 60; ++i) {
        host->Step();
        active = engine().lastFrameActive();
        ASSERT_FALSE(active) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RestAudit, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
