// HouseAdOverlay: the full-screen house ad. It counts 5 seconds of real time (a time scale of 0
// does not stop it) while a ring fills, and ends either when the countdown runs out (Finished)
// or when the player presses its close button first (Closed). A rewarded video and an
// interstitial look the same; only the message differs, and what an ending means is the
// network's business.
#pragma once

#include <string>

#include "platform/engine/base/Action.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class HouseAdOverlay : public Component {
  public:
    static constexpr double kCountdownSeconds = 5.0;
    enum class Outcome { Finished, Closed };

    // Makes the overlay's objects under a new root "HouseAds" that survives scene loads, hidden,
    // and returns its component. Needs a current engine.
    static HouseAdOverlay* Create();

    // Covers the screen and starts the countdown; `onEnd` is called once, when it ends. Showing
    // while shown is a caller's error (std::logic_error).
    void Show(bool rewarded, Action<Outcome> onEnd);
    // The countdown runs out now (as if the seconds had passed).
    void Finish();
    // The close button: ends the ad before its time; nothing when hidden.
    void Close();

    bool showing() const { return showing_; }
    bool rewarded() const { return rewarded_; }
    // Real seconds until the countdown ends; 0 when hidden.
    double secondsLeft() const;

    // The parts a front end draws and a test reads.
    GameObject* screen() const { return screen_.Get(); }
    Image* ring() const { return ring_.Get(); }
    Text* secondsText() const { return seconds_.Get(); }
    Text* messageText() const { return message_.Get(); }
    Button* closeButton() const { return close_.Get(); }

    void Awake() override;
    void Update() override;

  private:
    void Build();
    void Refresh();
    void End(Outcome outcome);

    bool showing_ = false;
    bool rewarded_ = false;
    double startedAt_ = 0.0;
    Action<Outcome> onEnd_;
    Ref<GameObject> screen_;
    Ref<Image> ring_;
    Ref<Text> seconds_;
    Ref<Text> message_;
    Ref<Button> close_;
};
