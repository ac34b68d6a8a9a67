// The game screen around the tubes: the level label and undo counter, the pulsing hint on the
// extra-tube button, and the win sequence that ends on the win screen. It owns no rules; it
// calls the gameplay controller and reaches the tutorial for it.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "core/IGameScreen.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "screens/Tutorials.h"

// Screen objects the scene leaves unset are skipped by the operations that would show, hide
// or fill them.
class GameplayUI : public Component, public Colvane::Gameplay::IGameScreen {
  public:
    static GameplayUI* Instance() { return instance.Get(); }

    Ref<GameObject> mainScreen;
    Ref<GameObject> winScreen;
    Ref<GameObject> waitBg;
    Ref<GameObject> addReturnStep;
    Ref<GameObject> addCollectionTut;
    Ref<Text> levelText;
    Ref<Text> returnStepText;
    Ref<Text> txtLevelWin;
    std::vector<Ref<ParticleSystem>> winEffects;
    std::vector<Ref<AudioSource>> audios;
    std::vector<std::shared_ptr<AudioClip>> clips;
    Ref<Button> btnAddCollection;
    Ref<Tutorials> tutorials;

    // Plays the win sequence and shows the win screen `time` seconds after the last effect
    // starts; `callback` (may be empty) runs when the win screen shows.
    void ShowWin(float time, Action<> callback) override;
    // Rebuilds the current level from scratch and shows the playing screen.
    void OnResetLevel() override;
    // The win screen's next button: the next level on the playing screen.
    void OnNextLevel();
    // Starts (true) or stops (false) the pulse on the extra-tube button's hint; nothing while
    // that button is not interactable.
    void TurnAddCollectionTut(bool turn) override;
    // The tutorial above, for the controller.
    Colvane::Gameplay::ITutorial* tutorial() const override { return tutorials.Get(); }

  protected:
    // Registers as the controller's game screen at creation and leaves at destruction.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void LoadCurrentLevel();
    void LoadReturnStepCount();
    void CheckReturnStep();
    void StopEffect();
    FrameTask wait(float time, Action<> callback);
    // A win sequence still running when the level is replaced would cover the new board and
    // then show the win screen over it; replacing the level ends it.
    void EndWinSequence();

    TaskHandle winTask_;

    static inline Ref<GameplayUI> instance;
};
