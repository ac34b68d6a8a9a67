// The game screen's label, counter, buttons, popups, backdrop and win sequence.
#include "screens/GameplayUI.h"

#include <stdexcept>
#include <string>

#include "core/Gameplay.h"
#include "levels/DataManager.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/tween/TweenEngine.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "services/VideoKeys.h"
#include "ui/Shake_1.h"

using Game::Common::AdsManager;
using Game::Common::FirebaseManager;
using Game::Common::VideoKeys;
using Help = Colvane::Gameplay::Gameplay::Help;

namespace {
DataManager& Data() {
    return DataManager::Required("GameplayUI");
}
constexpr float kWinEffectSpacing = 0.5f;
constexpr float kHintScale = 1.2f;
constexpr float kHintPulse = 0.5f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string LevelLabel() {
    // CurrentLevel counts from 0, so a stored 0 reads "Level: 1".
    return "Level: " + std::to_string(Data().userData.CurrentLevel + 1);
}

Colvane::Gameplay::Gameplay& Controller() {
    Colvane::Gameplay::Gameplay* controller = Colvane::Gameplay::Gameplay::Instance();
    // Throwing here lets every caller use the returned reference without a null check.
    if (!controller) throw std::logic_error("GameplayUI: the scene has no gameplay controller");
    return *controller;
}

// The buttons refuse what the controller says cannot be had now, without a word.
bool Refused(Help help) {
    return !Controller().WhyRefused(help).empty();
}

// "14 pours, best 12"; without a known fewest just the count.
std::string PoursLine() {
    const auto* controller = Colvane::Gameplay::Gameplay::Instance();
    if (!controller) return {};
    const int pours = controller->PourCount();
    std::string line = std::to_string(pours) + (pours == 1 ? " pour" : " pours");
    const LevelDataSave* level = Data().GetLevelConfig(-1);
    if (level && level->fewestPours > 0) line += ", best " + std::to_string(level->fewestPours);
    return line;
}

FirebaseManager& Analytics() {
    return *FirebaseManager::Instance();
}
AdsManager& Ads() {
    return *AdsManager::Instance();
}
}  // namespace

std::string GameplayUI::StoreURL() {
    return "https://play.google.com/store/apps/details?id=" + Application::identifier();
}

void GameplayUI::Awake() {
    instance = this;
    Colvane::Gameplay::IGameScreen::Register(*this, *this);
    ChangeBackground();
    Show(mainScreen, true);
    Show(winScreen, false);
    Show(popupSeting, false);
    Show(ratePopup, false);
    // Closed with isQuit false, and no video has been missed yet.
    Show(popupQuit, false);
    Show(adsMissingPopup, false);
    StopEffect();
    Show(waitBg, false);
    // Reading the input first sets its phase up, so this hook runs after the frame's keys are in.
    Input::anyKeyDown();
    backKeyHook_ = Engine::Current().AddPhaseHook(Phase::Input, [this] { CheckBackKey(); });
    // After the frame's tasks and tweens (the tween engine's hook first), so the bulb follows a
    // pour in the frame it starts or ends.
    TweenEngine::Instance();
    hintHook_ = Engine::Current().AddPhaseHook(Phase::Tweens, [this] { CheckHintButton(); });
}

void GameplayUI::OnDestroy() {
    Engine::Current().RemovePhaseHook(backKeyHook_);
    Engine::Current().RemovePhaseHook(hintHook_);
    Colvane::Gameplay::IGameScreen::Unregister(*this);
}

void GameplayUI::Start() {
    // Brings the ads facade to life when no scene placed it, so its start step runs before the
    // first request can find an ad.
    AdsManager::Instance();
    LoadCurrentLevel();
    LoadReturnStepCount();
}

// Escape is the back key on every platform the game runs on. As on a phone, it first closes
// the popup on top, through that popup's own close action; only the bare screen asks to quit.
void GameplayUI::CheckBackKey() {
    if (!isActiveAndEnabled() || !Input::GetKeyDown(KeyCode::Escape)) return;
    if (GameObject* top = TopPopup()) {
        if (top == popupQuit.Get())
            OnCancelQuitApp();
        else if (top == popupSeting.Get())
            OffSetting();
        else
            CloseAllPopup();
        return;
    }
    if (isQuit) return;
    Analytics().LogEvent("ShowPopupQuitApp");
    Show(popupQuit, true);
    isQuit = true;
}

void GameplayUI::CheckHintButton() {
    if (!hintButton || !isActiveAndEnabled()) return;
    const Colvane::Gameplay::Gameplay* g = Colvane::Gameplay::Gameplay::Instance();
    const bool shown = g && !g->isWin && !g->PourUnderWay() && !TopPopup();
    if (hintButton->activeSelf() != shown) hintButton->SetActive(shown);
}

void GameplayUI::OnHint() {
    if (!hintKey) return;
    const Colvane::Gameplay::HintAnswer answer = hintKey->Show();
    // A tube still settling after a put-down: the next press will do.
    if (answer.found || answer.why == Colvane::Gameplay::HintKey::kNotAtRest) return;
    if (hintButton)
        Game::Common::Shake_1::Shake(hintButton.Get(), true, kHintShake, kHintShakeLeg,
                                     kHintShakeLegs);
}

GameObject* GameplayUI::TopPopup() const {
    GameObject* top = nullptr;
    int topIndex = -1;
    for (const Ref<GameObject>* popup : {&popupSeting, &ratePopup, &popupQuit, &adsMissingPopup}) {
        GameObject* go = popup->Get();
        if (!go || !go->activeInHierarchy()) continue;
        // The popups share one parent; a later sibling is drawn over an earlier one.
        const int index = go->transform()->GetSiblingIndex();
        if (index > topIndex) {
            top = go;
            topIndex = index;
        }
    }
    return top;
}

void GameplayUI::OnApplicationPause(bool paused) {
    if (paused) return;
    // Only a resume gets this far. OnSetting makes its own check for moving tubes, so a resume in
    // the middle of a pour opens no popup.
    if (Ads().CheckApplicationResume()) OnSetting();
}

void GameplayUI::LoadCurrentLevel() {
    if (levelText) levelText->text(LevelLabel());
    TurnAddCollectionTut(false);
    CheckReturnStep();
    // Sent with the one-based number the label shows. OnResetLevel comes through here too, so
    // replaying a level that way logs it again.
    Analytics().LogEventPlayLevel(Data().userData.CurrentLevel + 1);
}

void GameplayUI::LoadReturnStepCount() {
    if (returnStepText) returnStepText->text(std::to_string(Controller().BackStepCount()));
}

void GameplayUI::CheckReturnStep() {
    Show(addReturnStep, Controller().BackStepCount() <= 0);
}

void GameplayUI::OnResetLevel() {
    EndWinSequence();
    ChangeBackground();
    // The controller changes the level before the label, the undo counter and the refill marker
    // are read, so that they show the state it leaves.
    Controller().ResetLevel();
    Show(winScreen, false);
    Show(mainScreen, true);
    LoadCurrentLevel();
    LoadReturnStepCount();
}

void GameplayUI::OnReset() {
    if (Refused(Help::Reset)) return;
    Controller().OnReplay();
    LoadReturnStepCount();
}

void GameplayUI::EnterNextLevel() {
    EndWinSequence();
    ChangeBackground();
    Controller().NextLevel();
    Show(winScreen, false);
    Show(mainScreen, true);
    LoadCurrentLevel();
    LoadReturnStepCount();
}

void GameplayUI::OnNextLevel() {
    EnterNextLevel();
    // Comes after the level change because the prompt's test reads CurrentLevel from the player
    // record.
    ShowPopup();
}

void GameplayUI::OnNextLevelByVideo() {
    RequestVideo(VideoKeys::next_level, [this] {
        Analytics().LogEvent("Complete_Next_Level_Video");
        EnterNextLevel();
    });
}

void GameplayUI::OnLoadLastHistory() {
    if (Controller().BackStepCount() > 0) {
        if (!Controller().BackStep()) return;  // it asks why an undo is refused itself
        LoadReturnStepCount();
        CheckReturnStep();
        return;
    }
    if (Refused(Help::RefillUndos)) return;
    RequestVideo(VideoKeys::load_last_history, [this] {
        Controller().ResetBackStep();
        LoadReturnStepCount();
        CheckReturnStep();
    });
}

void GameplayUI::OnAddCollection() {
    // Also before the video: a video for a tube that cannot be added gives nothing.
    if (Refused(Help::AddTube)) return;
    RequestVideo(VideoKeys::add_collection, [this] {
        TurnAddCollectionTut(false);
        Controller().AddNewCollections();
    });
}

// The answer may come frames later (a video plays first), after this screen's scene is gone.
void GameplayUI::RequestVideo(const std::string& placement, Action<> granted) {
    Ref<GameplayUI> self = this;
    // The handlers passed as `granted` capture a bare `this`, so `self` must be tested before they
    // run. Both are captured by value because this function may have returned by then.
    Ads().ShowRewardedAd(placement, [self, granted](bool rewarded) {
        if (!self) return;
        if (rewarded)
            granted();
        else
            Show(self->adsMissingPopup, true);
    });
}

void GameplayUI::ShowPopup() {
    const int level = Data().userData.CurrentLevel + 1;
    // CurrentLevel 14 gives level 15, and 15 % 15 is 0, so the prompt may open; level 16 leaves 1
    // and returns. A missing preference reads as 0, meaning not yet rated.
    if (level % kRateEvery != 0 || PreferenceStore::Current().GetInt(kRatedKey, 0) == 1) return;
    Analytics().LogEvent("ShowPopupRate");
    Show(ratePopup, true);
}

void GameplayUI::Rate() {
    Analytics().LogEvent("RateApp");
    Application::OpenURL(StoreURL());
    // Set once the store page has been requested, whether or not a rating follows; ShowPopup looks
    // for this 1.
    PreferenceStore::Current().SetInt(kRatedKey, 1);
    CloseAllPopup();
}

void GameplayUI::CloseAllPopup() {
    Show(ratePopup, false);
    Show(adsMissingPopup, false);
}

void GameplayUI::OnSetting() {
    if (Refused(Help::Settings)) return;
    Show(popupSeting, true);
    CheckSound();
    CheckVibrate();
    CheckSymbols();
}

void GameplayUI::OffSetting() {
    Show(popupSeting, false);
}

void GameplayUI::TurnSound() {
    Data().TurnSound(!Data().IsSoundOn());
    // Reads the setting back rather than assuming the flip, so the icons match what is stored.
    CheckSound();
}

void GameplayUI::TurnVibrate() {
    Data().TurnVibrate(!Data().IsVibrateOn());
    CheckVibrate();
}

void GameplayUI::TurnSymbols() {
    const bool on = !Data().IsSymbolsOn();
    Data().TurnSymbols(on);
    if (auto* gameplay = Colvane::Gameplay::Gameplay::Instance())
        for (const auto& tube : gameplay->collections)
            if (tube) tube->ShowSymbols(on);
    CheckSymbols();
}

void GameplayUI::CheckSymbols() {
    const bool on = Data().IsSymbolsOn();
    Show(onSymbols, on);
    Show(offSymbols, !on);
}

void GameplayUI::CheckSound() {
    const bool on = Data().IsSoundOn();
    Show(onSound, on);
    Show(offSound, !on);
}

void GameplayUI::CheckVibrate() {
    const bool on = Data().IsVibrateOn();
    Show(onVibrate, on);
    Show(offVibrate, !on);
}

void GameplayUI::OnQuitApp() {
    Application::Quit();
}

void GameplayUI::OnCancelQuitApp() {
    isQuit = false;
    Show(popupQuit, false);
}

void GameplayUI::ChangeBackground() {
    // An empty list has no index to draw, so the present backdrop stays.
    if (!background || bgSprites.empty()) return;
    background->sprite(bgSprites[Random::Range(0, static_cast<int>(bgSprites.size()))]);
}

void GameplayUI::EndWinSequence() {
    if (!winTask_) return;
    StopTask(winTask_);
    winTask_ = {};
    // Stopping the task cuts `wait` off before its own clean-up, so the cover and the effects are
    // cleared here. The closing handler does not run, so the win screen stays hidden.
    Show(waitBg, false);
    StopEffect();
}

void GameplayUI::TurnAddCollectionTut(bool turn) {
    if (btnAddCollection && !btnAddCollection->interactable()) return;
    if (!addCollectionTut) return;
    Transform* hint = addCollectionTut->transform();
    if (turn) {
        // An active hint is already pulsing, so a repeated call must not add a second endless
        // tween to it.
        if (addCollectionTut->activeSelf()) return;
        addCollectionTut->SetActive(true);
        hint->localScale(Vector3::one());
        // Grows from 1 to 1.2 in half a second, then jumps back and repeats without end until it
        // is killed below.
        TweenEngine::Instance().Scale(hint, kHintScale, kHintPulse).SetLoops(-1, LoopType::Restart);
    } else if (addCollectionTut->activeSelf()) {
        TweenEngine::Instance().KillTweensOf(hint, false);
        // The killed tween can leave the scale anywhere between 1 and 1.2.
        hint->localScale(Vector3::one());
        addCollectionTut->SetActive(false);
    }
}

void GameplayUI::OnTubeTap(TubeTap tap, Transform& body) {
    if (tap == TubeTap::Refused)
        Game::Common::Shake_1::Shake(body.gameObject(), true, kRefuseShake, kRefuseLeg,
                                     kRefuseLegs);
    if (!Data().IsSoundOn()) return;
    const Ref<AudioSource>& audio = tap == TubeTap::Lifted    ? liftAudio
                                    : tap == TubeTap::PutDown ? putDownAudio
                                                              : refuseAudio;
    if (audio) audio->Play();
}

// The particles already out go too: the effects end with the win sequence, so none drifts over
// the win screen's card or the next level.
void GameplayUI::StopEffect() {
    for (const auto& effect : winEffects)
        if (effect) effect->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void GameplayUI::ShowWin(float time, Action<> callback) {
    // Kept at once, so a player who leaves during the win sequence keeps them too.
    const auto* controller = Colvane::Gameplay::Gameplay::Instance();
    const int stars = controller ? controller->Stars() : 0;
    if (stars > 0) Data().SaveBestStars(Data().userData.CurrentLevel, stars);
    Action<> closing = [this, callback, stars] {
        Show(winScreen, true);
        Show(mainScreen, false);
        callback();
        if (txtLevelWin) txtLevelWin->text(LevelLabel());
        for (std::size_t i = 0; i < winStars.size(); ++i)
            Show(winStars[i], static_cast<int>(i) < stars);
        if (txtPours) txtPours->text(PoursLine());
    };
    // Moved in: clang 14 (the web build's) gives a coroutine's by-value parameter copied from
    // a named handler no reference of its own, and the handler was freed while the task waited.
    winTask_ = StartTask(wait(time, std::move(closing)));
}

FrameTask GameplayUI::wait(float time, Action<> callback) {
    Show(waitBg, true);
    if (Data().IsSoundOn() && !clips.empty() && !audios.empty() && audios[0]) {
        audios[0]->clip(clips[Random::Range(0, static_cast<int>(clips.size()))]);
        audios[0]->Play();
    }
    // The loop is suspended between effects while it iterates over winEffects, so the list must
    // not be changed while a win sequence runs.
    for (const auto& effect : winEffects) {
        // The pause precedes each effect, and an unset entry still takes its turn. Three effects
        // start at about 0.5, 1.0 and 1.5 seconds; with `time` 1 the win screen follows at about
        // 2.5.
        co_await WaitForSeconds{kWinEffectSpacing};
        if (effect) effect->Play();
    }
    co_await WaitForSeconds{time};
    // The cover and effects go before the callback brings up the win screen.
    Show(waitBg, false);
    StopEffect();
    callback();
}
