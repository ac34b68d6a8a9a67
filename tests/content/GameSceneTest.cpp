// The authored game screen: its buttons reach the game screen's operations, its popups sit
// under the popup manager and take the shared masks, the tutorial's hands point at the tubes
// the player is to tap, and the scene carries its backdrops, win effects and win sounds.
#include <algorithm>
#include <functional>
#include <string>

#include "core/PlayFixture.h"
#include "core/water/Collections.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "screens/Tutorials.h"
#include "ui/BasePopup.h"
#include "ui/PopupManager.h"

namespace {

class GameSceneTest : public PlayFixture {
  protected:
    void Press(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name << " is not shown";
        go->GetComponent<Button>()->Press();
        host->Step();
    }
    bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    const Level kBoard{{1, 2}, {2, 1}, {}};
};

TEST_F(GameSceneTest, SettingsButtonsOpenSwitchAndClose) {
    Play({kBoard, kBoard, kBoard}, 2);
    Press("BtnSetting");
    ASSERT_TRUE(Shown(ui().popupSeting));
    for (bool sound : {false, true}) {
        Press("BtnSound");
        EXPECT_EQ(DataManager::Instance()->IsSoundOn(), sound);
        EXPECT_EQ(Shown(ui().onSound), sound);
        EXPECT_EQ(Shown(ui().offSound), !sound);
    }
    for (bool vibrate : {false, true}) {
        Press("BtnVibrate");
        EXPECT_EQ(DataManager::Instance()->IsVibrateOn(), vibrate);
        EXPECT_EQ(Shown(ui().onVibrate), vibrate);
        EXPECT_EQ(Shown(ui().offVibrate), !vibrate);
    }
    Press("BtnSettingClose");
    EXPECT_FALSE(Shown(ui().popupSeting));
}

// Without an ad network nothing can be shown: each video button ends on the missing popup,
// which its own button closes; the board stays as it was.
TEST_F(GameSceneTest, VideoButtonsWithoutAVideoShowTheMissingPopup) {
    Play({kBoard, kBoard, kBoard}, 2);
    for (const char* button : {"BtnSkip", "BtnAddCollection"}) {
        SCOPED_TRACE(button);
        Press(button);
        host->Advance(0.1);
        EXPECT_TRUE(Shown(ui().adsMissingPopup));
        EXPECT_EQ(Board(), kBoard);
        EXPECT_EQ(ui().levelText->text(), "Level: 3");
        Press("BtnAdsMissingClose");
        EXPECT_FALSE(Shown(ui().adsMissingPopup));
    }
}

TEST_F(GameSceneTest, UndoResetAndPromptButtons) {
    Play({kBoard, kBoard, kBoard}, 2);
    Pour(0, 2);
    Settle();
    const Level poured = Board();
    ASSERT_NE(poured, kBoard);
    Press("BtnUndo");
    Settle();
    EXPECT_EQ(Board(), kBoard);
    EXPECT_EQ(ui().returnStepText->text(), "2");
    Pour(0, 2);
    Settle();
    Press("BtnReset");
    Settle();
    EXPECT_EQ(Board(), kBoard);
    // The prompts close through their own buttons.
    const std::pair<Ref<GameObject>, const char*> prompts[] = {{ui().ratePopup, "BtnRateLater"},
                                                               {ui().popupQuit, "BtnCancelQuit"}};
    for (const auto& [popup, close] : prompts) {
        popup->SetActive(true);
        Press(close);
        EXPECT_FALSE(Shown(popup)) << close;
    }
}

TEST_F(GameSceneTest, PopupsLieUnderTheManagerAndTakeTheMasks) {
    Play({kBoard, kBoard, kBoard}, 2);
    auto* manager = Game::UI::PopupManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(Resources::Has("Popups/Mask"));
    EXPECT_TRUE(Resources::Has("Popups/MaskClose"));
    for (const Ref<GameObject>& popup :
         {ui().popupSeting, ui().ratePopup, ui().popupQuit, ui().adsMissingPopup}) {
        ASSERT_TRUE(popup);
        SCOPED_TRACE(popup->name());
        EXPECT_EQ(popup->transform()->parent(), manager->transform());
        EXPECT_NE(popup->GetComponent<Game::UI::BasePopup>(), nullptr);
        popup->SetActive(true);
        // Close mask first, then the dimming mask, then the popup's own content.
        ASSERT_GE(popup->transform()->childCount(), 3);
        EXPECT_EQ(popup->transform()->GetChild(0)->gameObject(), manager->maskCloseObject());
        EXPECT_EQ(popup->transform()->GetChild(1)->gameObject(), manager->maskObject());
        popup->SetActive(false);
    }
}

TEST_F(GameSceneTest, SceneCarriesBackdropsEffectsAndSounds) {
    withAuthoredWinEffects = true;
    Play({kBoard, kBoard, kBoard}, 2);
    EXPECT_TRUE(ui().background);
    EXPECT_GE(ui().bgSprites.size(), 3u);
    EXPECT_GE(ui().winEffects.size(), 3u);
    for (const auto& effect : ui().winEffects) {
        ASSERT_TRUE(effect);
        EXPECT_FALSE(effect->main().playOnAwake) << effect->gameObject()->name();
    }
    EXPECT_GE(ui().clips.size(), 2u);
    // The backdrop shown is one of the list's.
    EXPECT_NE(std::find(ui().bgSprites.begin(), ui().bgSprites.end(), ui().background->sprite()),
              ui().bgSprites.end());
}

// The effects play while the win sequence runs and are gone, every particle, once the win
// screen shows: nothing drifts over its card or over the next level.
TEST_F(GameSceneTest, WinEffectsEndWithTheWinSequence) {
    withAuthoredWinEffects = true;
    Play({kBoard, kBoard, {{1, 1, 1}, {1}}, kBoard}, 2);
    Pour(1, 0);
    const auto live = [this] {
        int n = 0;
        for (const auto& effect : ui().winEffects)
            for (auto* system : effect->gameObject()->GetComponentsInChildren<ParticleSystem>())
                n += system->particleCount();
        return n;
    };
    int most = 0;
    ASSERT_TRUE(host->StepUntil(
        [&] {
            most = std::max(most, live());
            return ui().winScreen->activeSelf();
        },
        600));
    EXPECT_GT(most, 20) << "the effects played";
    EXPECT_EQ(live(), 0) << "particles left as the win screen shows";
    host->Advance(1.0);
    EXPECT_EQ(live(), 0);
    Press("BtnNext");
    host->Advance(1.0);
    EXPECT_EQ(live(), 0) << "particles over the next level";
}

// The real first level, built A (one layer) then B (three): the tutorial turns the list round,
// step 0 holds B still and its hand points at A; step 1 holds A and points at B.
TEST_F(GameSceneTest, TutorialHandsPointAtTheTubesToTap) {
    tutorialsIndex = 0;
    Play({{{1}, {1, 1, 1}}, kBoard});
    Tutorials& tut = *ui().tutorials;
    ASSERT_EQ(tut.tutorials.size(), 2u);
    for (int step = 0; step < 2; ++step) {
        GameObject* object = tut.tutorials[static_cast<std::size_t>(step)].Get();
        EXPECT_EQ(object->name(), "Tutorial" + std::to_string(step));
        EXPECT_EQ(object->transform()->GetChild(0)->gameObject()->name(), "Hand");
    }
    // The screen x where a step's hand points, and the tube it points at.
    auto pointedX = [&](int step) {
        const Canvas* canvas = tut.tutorials[static_cast<std::size_t>(step)]
                                   ->rectTransform()
                                   ->GetComponentInParent<Canvas>();
        return tut.tutorials[static_cast<std::size_t>(step)]
                   ->rectTransform()
                   ->anchoredPosition()
                   .x *
               canvas->scaleFactor();
    };
    auto tubeX = [&](const Tube& t) {
        return Camera::main()->WorldToScreenPoint(t.transform()->position()).x;
    };
    Tube& a = tube(1);  // built first, now second in the list
    Tube& b = tube(0);
    ASSERT_EQ(a.GetCurrentState(), (std::vector<int>{1}));
    host->Step();
    ASSERT_TRUE(tut.tutorials[0]->activeSelf());
    EXPECT_NEAR(pointedX(0), tubeX(a), 1.0f);
    EXPECT_FALSE(tut.CheckAction(a.gameObject()));
    EXPECT_TRUE(tut.CheckAction(b.gameObject()));
    const Vector3 pa = Camera::main()->WorldToScreenPoint(a.transform()->position());
    TapAt(Vector2(pa.x, pa.y));
    ASSERT_TRUE(tut.tutorials[1]->activeSelf());
    EXPECT_NEAR(pointedX(1), tubeX(b), 1.0f);
    EXPECT_TRUE(tut.CheckAction(a.gameObject()));
}

}  // namespace

namespace {

// A step still showing when the tutorial is counted done (the first levels skipped) goes away.
TEST_F(GameSceneTest, AStepLeftShowingPastTheTutorialHides) {
    tutorialsIndex = 0;
    Play({{{1}, {1, 1, 1}}, kBoard, kBoard});
    Tutorials& tut = *ui().tutorials;
    host->Step();
    ASSERT_TRUE(tut.tutorials[0]->activeSelf());
    DataManager::Instance()->userData.CurrentLevel = 1;
    ui().OnNextLevel();  // on to the third level: the tutorial counts as done
    host->Step();
    host->Step();
    EXPECT_FALSE(tut.HasTutorial());
    EXPECT_FALSE(tut.tutorials[0]->activeSelf());
}

}  // namespace
