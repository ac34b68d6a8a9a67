// The game screen's buttons, popups and prompts over the real scene, with a scripted ad network:
// the rating cadence, the three videos (granted, failed, refused while a tube moves), the
// settings switches, the back key and the return to the game.
#include <set>

#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/tween/TweenEngine.h"
#include "screens/ScreenFixture.h"
#include "services/VideoKeys.h"

using Game::Common::AdsManager;
using Game::Common::VideoKeys;
using Help = Colvane::Gameplay::Gameplay::Help;

namespace {

const std::vector<std::vector<int>> kEasy{{1, 1, 1}, {1}};
// Three tubes with a legal pour from 0 to 2 and back, never won by it.
const std::vector<std::vector<int>> kOpen{{1, 2}, {2, 1}, {}};

class GameScreenTest : public ScreenFixture {
  protected:
    // A free undo spent: a pour from 0 to 2 and its undo, by the button.
    void PourAndUndo() {
        Pour(0, 2);
        Settle();
        ui().OnLoadLastHistory();
        Settle();
    }
};

struct RateCase {
    const char* name;
    int from;  // level index before the advance
    bool byVideo;
    int rated;  // stored "RATED"; -1 for never written
    bool prompt;
};

class RatingCadence : public GameScreenTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatingCadence, PromptsOnEnteringEveryFifteenthLevelUntilRated) {
    const RateCase& c = GetParam();
    Open(std::vector<Level>(50, kEasy), c.from);
    if (c.rated >= 0) PreferenceStore::Current().SetInt(GameplayUI::kRatedKey, c.rated);
    ads->video = true;
    if (c.byVideo) {
        ui().OnNextLevelByVideo();
        ads->Reward();
        host->Step();
        EXPECT_EQ(Count("Complete_Next_Level_Video"), 1);
    } else {
        ui().OnNextLevel();
    }
    EXPECT_EQ(ui().levelText->text(), "Level: " + std::to_string(c.from + 2));
    EXPECT_EQ(Shown(ui().ratePopup), c.prompt);
    EXPECT_EQ(Count("ShowPopupRate"), c.prompt ? 1 : 0);
    EXPECT_EQ(Count("play_level Level=" + std::to_string(c.from + 2)), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, RatingCadence,
                         ::testing::Values(RateCase{"To15", 13, false, -1, true},
                                           RateCase{"To30", 28, false, 0, true},
                                           RateCase{"To45", 43, false, 0, true},
                                           RateCase{"To16", 14, false, -1, false},
                                           RateCase{"To14", 12, false, -1, false},
                                           RateCase{"SkipTo15", 13, true, -1, false},
                                           RateCase{"To15Rated", 13, false, 1, false},
                                           RateCase{"To15RatedOther", 13, false, 2, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(GameScreenTest, RatingOpensTheStoreOnceAndForAll) {
    Open(std::vector<Level>(50, kEasy), 13);
    ui().OnNextLevel();
    ASSERT_TRUE(Shown(ui().ratePopup));
    ui().Rate();
    EXPECT_FALSE(Shown(ui().ratePopup));
    EXPECT_EQ(PreferenceStore::Current().GetInt(GameplayUI::kRatedKey), 1);
    EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{GameplayUI::StoreURL()});
    EXPECT_NE(GameplayUI::StoreURL().find(Application::identifier()), std::string::npos);
    EXPECT_EQ(Count("RateApp"), 1);
    for (int i = 0; i < 15; ++i) ui().OnNextLevel();
    EXPECT_EQ(ui().levelText->text(), "Level: 30");
    EXPECT_FALSE(Shown(ui().ratePopup));
    EXPECT_EQ(Count("ShowPopupRate"), 1);
}

TEST_F(GameScreenTest, ClosingThePromptOtherwiseAsksAgainAtTheNextFifteenth) {
    Open(std::vector<Level>(50, kEasy), 13);
    ui().OnNextLevel();
    ui().CloseAllPopup();
    EXPECT_FALSE(Shown(ui().ratePopup));
    EXPECT_FALSE(PreferenceStore::Current().HasKey(GameplayUI::kRatedKey));
    for (int i = 0; i < 15; ++i) ui().OnNextLevel();
    EXPECT_TRUE(Shown(ui().ratePopup));
    EXPECT_TRUE(Application::openedURLs().empty());
}

TEST_F(GameScreenTest, UndoButtonSpendsTheFreeUndosThenAsksForAVideoThatRefillsThem) {
    Open({kOpen});
    EXPECT_FALSE(Shown(ui().addReturnStep));
    for (int i = 0; i < 3; ++i) PourAndUndo();
    EXPECT_EQ(Board(), kOpen);
    EXPECT_EQ(ui().returnStepText->text(), "0");
    EXPECT_TRUE(Shown(ui().addReturnStep));
    EXPECT_TRUE(ads->shown.empty());

    ads->video = true;
    Pour(0, 2);
    Settle();
    const Level poured = Board();
    ui().OnLoadLastHistory();
    EXPECT_EQ(ads->shown, std::vector<std::string>{VideoKeys::load_last_history});
    ads->Reward();
    host->Step();
    EXPECT_EQ(ui().returnStepText->text(), "3");
    EXPECT_FALSE(Shown(ui().addReturnStep));
    EXPECT_EQ(Board(), poured);  // the video refills; it undoes nothing by itself
}

// What a video grants, by button: the skip, the extra tube (the undo refill has its own test).
TEST_F(GameScreenTest, GrantedVideosSkipAndAddATube) {
    Open({kOpen, kEasy});
    ads->video = true;
    ui().OnAddCollection();
    ads->Reward();
    host->Step();
    EXPECT_EQ(ads->shown, std::vector<std::string>{VideoKeys::add_collection});
    EXPECT_EQ(tubes(), 4);
    ui().OnNextLevelByVideo();
    host->Step();  // an ad on screen: nothing yet
    EXPECT_EQ(ui().levelText->text(), "Level: 1");
    ads->Reward();
    host->Step();
    EXPECT_EQ(ads->shown.back(), VideoKeys::next_level);
    EXPECT_EQ(ui().levelText->text(), "Level: 2");
    EXPECT_EQ(Board(), kEasy);
    EXPECT_FALSE(Shown(ui().adsMissingPopup));
}

// With neither a video nor an interstitial the answer is false at once: the popup says so and
// the level, the counter and the tubes stay as they were.
TEST_F(GameScreenTest, AVideoThatCannotBeShownChangesNothing) {
    struct Button {
        const char* name;
        void (GameplayUI::*press)();
    };
    for (const Button& b : {Button{"skip", &GameplayUI::OnNextLevelByVideo},
                            Button{"undo", &GameplayUI::OnLoadLastHistory},
                            Button{"add-tube", &GameplayUI::OnAddCollection}}) {
        SCOPED_TRACE(b.name);
        Open({kOpen, kEasy});
        for (int i = 0; i < 3; ++i) PourAndUndo();  // so undo asks for a video too
        const std::string before = Screen();
        const int before_tubes = tubes();
        (ui().*b.press)();
        EXPECT_TRUE(Shown(ui().adsMissingPopup));
        host->Advance(1.0);
        EXPECT_EQ(Screen(), before);
        EXPECT_EQ(tubes(), before_tubes);
        EXPECT_EQ(Count("Complete_Next_Level_Video"), 0);
        EXPECT_GE(ads->interstitialLoads, 2);  // the fallback asked for one
        ui().CloseAllPopup();
        EXPECT_FALSE(Shown(ui().adsMissingPopup));
    }
}

// While a pour animates, reset, undo, extra tube and settings do nothing and ask for no video.
TEST_F(GameScreenTest, ButtonsWaitForTheTubesToStandStill) {
    Open({kOpen});
    for (int i = 0; i < 3; ++i) PourAndUndo();
    ads->video = true;
    Tap(0);
    Tap(2);
    ASSERT_TRUE(game().CheckAllCollections());
    for (auto press : {&GameplayUI::OnReset, &GameplayUI::OnLoadLastHistory,
                       &GameplayUI::OnAddCollection, &GameplayUI::OnSetting})
        (ui().*press)();
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_FALSE(Shown(ui().popupSeting));
    EXPECT_EQ(Count("play_level Level=1"), 0);  // no reset
    Settle();
    EXPECT_EQ(Board(), (Level{{1}, {2, 1}, {2}}));
    EXPECT_EQ(tubes(), 3);
}

// The buttons ask the controller what it would refuse: no video is shown for a tube that no
// slot can take, nor for an undo with nothing to take back.
TEST_F(GameScreenTest, NoVideoForWhatTheControllerRefuses) {
    Open({kOpen});
    ads->video = true;
    ui().OnLoadLastHistory();
    EXPECT_EQ(game().WhyRefused(Help::Undo), "there is nothing to undo");
    while (game().WhyRefused(Help::AddTube).empty()) {
        ui().OnAddCollection();
        ads->Reward();
        host->Step();
    }
    EXPECT_EQ(game().WhyRefused(Help::AddTube), "every slot holds a tube");
    const std::size_t videos = ads->shown.size();
    EXPECT_EQ(videos, game().spawnPositions.size() - 3);
    ui().OnAddCollection();
    EXPECT_EQ(ads->shown.size(), videos);
    EXPECT_EQ(tubes(), static_cast<int>(game().spawnPositions.size()));
}

TEST_F(GameScreenTest, ResetRebuildsTheLevelAndLogsItsPlayAgain) {
    Open({kOpen});
    Pour(0, 2);
    Settle();
    ui().OnReset();
    EXPECT_EQ(Board(), kOpen);
    EXPECT_EQ(ui().returnStepText->text(), "3");
    EXPECT_EQ(Count("play_level Level=1"), 1);
}

TEST_F(GameScreenTest, SettingsSwitchesFlipThePreferencesAndTheirIcons) {
    Open({kEasy});
    DataManager& data = *DataManager::Instance();
    data.TurnVibrate(false);
    ui().OnSetting();
    EXPECT_TRUE(Shown(ui().popupSeting));
    EXPECT_TRUE(Shown(ui().onSound));
    EXPECT_FALSE(Shown(ui().offSound));
    EXPECT_FALSE(Shown(ui().onVibrate));
    EXPECT_TRUE(Shown(ui().offVibrate));
    ui().TurnSound();
    ui().TurnVibrate();
    EXPECT_FALSE(data.IsSoundOn());
    EXPECT_TRUE(data.IsVibrateOn());
    EXPECT_FALSE(Shown(ui().onSound));
    EXPECT_TRUE(Shown(ui().offSound));
    EXPECT_TRUE(Shown(ui().onVibrate));
    EXPECT_FALSE(Shown(ui().offVibrate));
    ui().OffSetting();
    EXPECT_FALSE(Shown(ui().popupSeting));
}

// The quit prompt opens on the bare screen only, once per press; a second press closes it as
// its cancel button does.
TEST_F(GameScreenTest, BackKeyOpensOneQuitPromptAndClosesIt) {
    Open({kEasy});
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(ui().popupQuit));
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(ui().popupQuit));
    EXPECT_EQ(Count("ShowPopupQuitApp"), 1);
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(ui().popupQuit));
    EXPECT_EQ(Count("ShowPopupQuitApp"), 2);
    ui().OnCancelQuitApp();
    EXPECT_FALSE(Shown(ui().popupQuit));
    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(ui().popupQuit));
    EXPECT_EQ(Count("ShowPopupQuitApp"), 3);
    EXPECT_FALSE(Application::quitRequested());
    ui().OnQuitApp();
    EXPECT_TRUE(Application::quitRequested());
}

// Each popup closes on the back key, without a quit prompt behind it; the next press on the
// bare screen asks to quit.
TEST_F(GameScreenTest, BackKeyClosesTheOpenPopupFirst) {
    struct Case {
        const char* name;
        void (*open)(GameplayUI&);
        Ref<GameObject> GameplayUI::*popup;
    };
    const Case cases[] = {
        {"settings", [](GameplayUI& ui) { ui.OnSetting(); }, &GameplayUI::popupSeting},
        {"rating", [](GameplayUI& ui) { ui.OnNextLevel(); }, &GameplayUI::ratePopup},
        {"video missing", [](GameplayUI& ui) { ui.OnAddCollection(); },
         &GameplayUI::adsMissingPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::vector<Level>(20, kEasy), 13);
        c.open(ui());
        ASSERT_TRUE(Shown(ui().*c.popup));
        Press(KeyCode::Escape);
        EXPECT_FALSE(Shown(ui().*c.popup));
        EXPECT_FALSE(Shown(ui().popupQuit));
        EXPECT_EQ(Count("ShowPopupQuitApp"), 0);
        Press(KeyCode::Escape);
        EXPECT_TRUE(Shown(ui().popupQuit));
        EXPECT_EQ(Count("ShowPopupQuitApp"), 1);
    }
}

// With two popups open, one press closes the one drawn on top: the player asked to quit, went
// to the home screen instead and came back, which opens the settings under the prompt.
TEST_F(GameScreenTest, BackKeyClosesTheTopPopupOnly) {
    Open({kEasy});
    Press(KeyCode::Escape);
    host->engine().SetPaused(true);
    host->engine().SetPaused(false);
    ASSERT_TRUE(Shown(ui().popupQuit));
    ASSERT_TRUE(Shown(ui().popupSeting));
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(ui().popupQuit));
    EXPECT_TRUE(Shown(ui().popupSeting));
    Press(KeyCode::Escape);
    EXPECT_FALSE(Shown(ui().popupSeting));
    EXPECT_EQ(Count("ShowPopupQuitApp"), 1);
}

TEST_F(GameScreenTest, ReturningFromHomeOpensSettingsButNotAfterAnAd) {
    Open({kOpen});
    ads->video = true;
    ui().OnAddCollection();  // the video covers the game, and the game goes to the background
    host->engine().SetPaused(true);
    host->engine().SetPaused(false);
    EXPECT_FALSE(Shown(ui().popupSeting));
    host->engine().SetPaused(true);
    host->engine().SetPaused(false);
    EXPECT_TRUE(Shown(ui().popupSeting));
}

// The hint pulses once however often it is asked for, and not at all while its button cannot
// be pressed.
TEST_F(GameScreenTest, HintFollowsItsButtonsInteractableFlag) {
    Open({kEasy});
    GameObject& hint = *ui().addCollectionTut;
    ui().btnAddCollection->interactable(false);
    ui().TurnAddCollectionTut(true);
    EXPECT_FALSE(hint.activeSelf());
    ui().btnAddCollection->interactable(true);
    ui().TurnAddCollectionTut(true);
    ui().TurnAddCollectionTut(true);
    ASSERT_TRUE(hint.activeSelf());
    host->Advance(0.25);
    ui().btnAddCollection->interactable(false);
    ui().TurnAddCollectionTut(false);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(TweenEngine::Instance().KillTweensOf(hint.transform()), 1);
}

// The backdrop is drawn from the list on every level change and reset; an unset holder or an
// empty list leaves everything as it is.
TEST_F(GameScreenTest, BackdropIsDrawnFromTheListOnEveryLevelChange) {
    Open(std::vector<Level>(30, kEasy));
    if (!ui().background)
        ui().background = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    auto texture = std::make_shared<Texture2D>(2, 2);
    const std::vector<std::shared_ptr<Sprite>> sprites{Sprite::Create(texture, "A"),
                                                       Sprite::Create(texture, "B")};
    ui().bgSprites = sprites;
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        if (i % 2)
            ui().OnNextLevel();
        else
            ui().OnReset();
        ASSERT_TRUE(ui().background->sprite());
        seen.insert(ui().background->sprite()->name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
    ui().bgSprites.clear();
    ui().OnNextLevel();
    EXPECT_TRUE(ui().background->sprite());
}

}  // namespace
