// The game screen's label, counter, stuck hint and win sequence.
#include "screens/GameplayUI.h"

#include <stdexcept>
#include <string>

#include "core/Gameplay.h"
#include "levels/DataManager.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {
DataManager& Data() { return DataManager::Required("GameplayUI"); }
constexpr float kWinEffectSpacing = 0.5f;
constexpr float kHintScale = 1.2f;
constexpr float kHintPulse = 0.5f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string LevelLabel() {
    return "Level: " + std::to_string(Data().userData.CurrentLevel + 1);
}

Colvane::Gameplay::Gameplay& Controller() {
    Colvane::Gameplay::Gameplay* controller = Colvane::Gameplay::Gameplay::Instance();
    if (!controller) throw std::logic_error("GameplayUI: the scene has no gameplay controller");
    return *controller;
}
}  // namespace

void GameplayUI::Awake() {
    instance = this;
    Colvane::Gameplay::IGameScreen::Register(*this, *this);
    Show(mainScreen, true);
    Show(winScreen, false);
    StopEffect();
    Show(waitBg, false);
}

void GameplayUI::OnDestroy() {
    Colvane::Gameplay::IGameScreen::Unregister(*this);
}

void GameplayUI::Start() {
    LoadCurrentLevel();
    LoadReturnStepCount();
}

void GameplayUI::LoadCurrentLevel() {
    if (levelText) levelText->text(LevelLabel());
    TurnAddCollectionTut(false);
    CheckReturnStep();
}

void GameplayUI::LoadReturnStepCount() {
    if (returnStepText) returnStepText->text(std::to_string(Controller().BackStepCount()));
}

void GameplayUI::CheckReturnStep() {
    Show(addReturnStep, Controller().BackStepCount() <= 0);
}

void GameplayUI::OnResetLevel() {
    EndWinSequence();
    Controller().ResetLevel();
    Show(winScreen, false);
    Show(mainScreen, true);
    LoadCurrentLevel();
    LoadReturnStepCount();
}

void GameplayUI::OnNextLevel() {
    EndWinSequence();
    Controller().NextLevel();
    Show(winScreen, false);
    Show(mainScreen, true);
    LoadCurrentLevel();
    LoadReturnStepCount();
}

void GameplayUI::EndWinSequence() {
    if (!winTask_) return;
    StopTask(winTask_);
    winTask_ = {};
    Show(waitBg, false);
    StopEffect();
}

void GameplayUI::TurnAddCollectionTut(bool turn) {
    if (btnAddCollection && !btnAddCollection->interactable()) return;
    if (!addCollectionTut) return;
    Transform* hint = addCollectionTut->transform();
    if (turn) {
        if (addCollectionTut->activeSelf()) return;
        addCollectionTut->SetActive(true);
        hint->localScale(Vector3::one());
        TweenEngine::Instance().Scale(hint, kHintScale, kHintPulse).SetLoops(-1, LoopType::Restart);
    } else if (addCollectionTut->activeSelf()) {
        TweenEngine::Instance().KillTweensOf(hint, false);
        hint->localScale(Vector3::one());
        addCollectionTut->SetActive(false);
    }
}

void GameplayUI::StopEffect() {
    for (const auto& effect : winEffects)
        if (effect) effect->Stop();
}

void GameplayUI::ShowWin(float time, Action<> callback) {
    Action<> closing = [this, callback] {
        Show(winScreen, true);
        Show(mainScreen, false);
        callback();
        if (txtLevelWin) txtLevelWin->text(LevelLabel());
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
    for (const auto& effect : winEffects) {
        co_await WaitForSeconds{kWinEffectSpacing};
        if (effect) effect->Play();
    }
    co_await WaitForSeconds{time};
    Show(waitBg, false);
    StopEffect();
    callback();
}
