// The game screen around the tubes: the level label and undo counter, the buttons (reset, undo,
// extra tube, skip, settings), the settings, rating, quit and video-missing popups, the pulsing
// hint on the extra-tube button, the backdrop, and the win sequence that ends on the win screen.
// It owns no rules: it calls the gameplay controller, the player record, the ads facade and
// analytics, and reaches the tutorial for the controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/HintKey.h"
#include "core/IGameScreen.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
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

    // The preference that remembers the player opened the store page from the rating prompt.
    static inline const std::string kRatedKey = "RATED";
    // The rating prompt opens on entering every level whose number is a multiple of this.
    static constexpr int kRateEvery = 15;

    Ref<GameObject> mainScreen;
    Ref<GameObject> winScreen;
    Ref<GameObject> popupSeting;
    Ref<GameObject> waitBg;
    Ref<GameObject> onSound;
    Ref<GameObject> offSound;
    Ref<GameObject> onVibrate;
    Ref<GameObject> offVibrate;
    // Symbols switch icons: exactly one of the two is shown.
    Ref<GameObject> onSymbols;
    Ref<GameObject> offSymbols;
    Ref<GameObject> ratePopup;
    Ref<GameObject> addReturnStep;
    Ref<GameObject> popupQuit;
    Ref<GameObject> adsMissingPopup;
    Ref<GameObject> addCollectionTut;
    Ref<Text> levelText;
    Ref<Text> returnStepText;
    Ref<Text> txtLevelWin;
    // The win card's stars, left to right: the first Stars() of them shown, the rest hidden
    // over their empty outlines.
    std::vector<Ref<GameObject>> winStars;
    // The win card's count: "14 pours, best 12".
    Ref<Text> txtPours;
    // The backdrop behind the tubes; may be unset.
    Ref<SpriteRenderer> background;
    std::vector<std::shared_ptr<Sprite>> bgSprites;
    std::vector<Ref<ParticleSystem>> winEffects;
    // Only the first plays, the win sound.
    std::vector<Ref<AudioSource>> audios;
    std::vector<std::shared_ptr<AudioClip>> clips;
    Ref<Button> btnAddCollection;
    Ref<Tutorials> tutorials;
    // The small sounds of a tube in the hand (each may be unset): lifted, put down, refused.
    Ref<AudioSource> liftAudio;
    Ref<AudioSource> putDownAudio;
    Ref<AudioSource> refuseAudio;
    // The bulb of the top bar (the object that shows, hides and shakes it) and what it asks (the
    // H key's hint); either may be unset.
    Ref<GameObject> hintButton;
    Ref<Colvane::Gameplay::HintKey> hintKey;
    // The bulb's "no way through": this far to each side, legs of this length.
    static constexpr float kHintShake = 18.0f;
    static constexpr float kHintShakeLeg = 0.05f;
    static constexpr int kHintShakeLegs = 6;

    // A refused tap shakes the tube's body this far to each side (world units), in legs of
    // this length.
    static constexpr float kRefuseShake = 0.08f;
    static constexpr float kRefuseLeg = 0.045f;
    static constexpr int kRefuseLegs = 4;

    // Plays the win sequence and shows the win screen `time` seconds after the last effect
    // starts; `callback` (may be empty) runs when the win screen shows.
    void ShowWin(float time, Action<> callback) override;
    // Rebuilds the current level from scratch and shows the playing screen.
    void OnResetLevel() override;
    // Starts (true) or stops (false) the pulse on the extra-tube button's hint; nothing while
    // that button is not interactable.
    void TurnAddCollectionTut(bool turn) override;
    // A sound for every tap on a tube (while sound is on), and a shake of its body when the
    // tap was refused.
    void OnTubeTap(TubeTap tap, Transform& body) override;
    // The tutorial above, for the controller.
    Colvane::Gameplay::ITutorial* tutorial() const override { return tutorials.Get(); }

    // The buttons. Reset, undo, extra tube and settings do nothing while the controller refuses
    // them (Gameplay::WhyRefused: a tube moves, the level is won, nothing to undo, no slot).
    // Next (win screen): the next level, and every kRateEvery-th the rating prompt.
    void OnNextLevel();
    // Skip: a rewarded video, then the next level without the rating prompt.
    void OnNextLevelByVideo();
    void OnReset();
    // Undo while free undos remain; otherwise a rewarded video that refills them.
    void OnLoadLastHistory();
    // A rewarded video, then the extra tube.
    void OnAddCollection();
    void OnSetting();
    void OffSetting();
    void TurnSound();
    void TurnVibrate();
    // Flips the symbols switch and shows or hides the symbols on every tube at once.
    void TurnSymbols();
    // The rating prompt's accept: the store page, and the prompt never again.
    void Rate();
    // Closes the rating prompt and the video-missing popup.
    void CloseAllPopup();
    void OnQuitApp();
    void OnCancelQuitApp();
    // The bulb: the hint's pour (its source lifted, its target pulsing), or a shake of the
    // bulb when the board has no way through.
    void OnHint();

    // The store page the rating prompt opens, for the application's own identifier.
    static std::string StoreURL();

  protected:
    // Registers as the controller's game screen at creation and leaves at destruction.
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void LoadCurrentLevel();
    void LoadReturnStepCount();
    void CheckReturnStep();
    void ShowPopup();
    void ChangeBackground();
    void StopEffect();
    void CheckSound();
    void CheckVibrate();
    void CheckSymbols();
    FrameTask wait(float time, Action<> callback);
    // A win sequence still running when the level is replaced would cover the new board and
    // then show the win screen over it; replacing the level ends it.
    void EndWinSequence();
    // Next level without the rating prompt: what the next button and the skip share.
    void EnterNextLevel();
    // Asks for a rewarded video at `placement`; `granted` runs on a true answer while this
    // screen still lives, a false answer shows the video-missing popup.
    void RequestVideo(const std::string& placement, Action<> granted);
    // The back key, read in the input phase of every frame rather than in a tick, so that a
    // screen at rest keeps its frames idle.
    void CheckBackKey();
    // The open popup drawn on top (settings, rating, quit, video missing), or null.
    GameObject* TopPopup() const;
    // The bulb shows only when a hint can be asked: no pour under way, the level not won and
    // no popup up. Looked at once a frame; the bulb changes only when the answer does.
    void CheckHintButton();

    bool isQuit = false;
    TaskHandle winTask_;
    int backKeyHook_ = 0;
    int hintHook_ = 0;

    static inline Ref<GameplayUI> instance;
};
