// The game screen's popups (settings, rating prompt, quit prompt, video missing) and the two
// shared masks they take from the popup manager: "Popups/Mask" dims everything below the popup
// on top, "Popups/MaskClose" holds taps while a popup closes.
#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Ref.h"
#include "ui/BasePopup.h"
#include "ui/UIButton.h"

class GameObject;
class Transform;

namespace Brimly::Content {

// A popup of the game screen: the game screen shows it by activating it, so it plays its
// pop-in (on real time) each time it is enabled, besides taking the masks.
class GamePopup : public Game::UI::BasePopup {
  public:
    // The card that scales in; set before the popup first wakes.
    void Animate(Transform* card);
    void OnEnable() override;
};

struct PopupParts {
    GameObject* manager = nullptr;
    GameObject* settings = nullptr;
    GameObject* rate = nullptr;
    GameObject* quit = nullptr;
    GameObject* adsMissing = nullptr;
    GameObject* onSound = nullptr;
    GameObject* offSound = nullptr;
    GameObject* onVibrate = nullptr;
    GameObject* offVibrate = nullptr;
    GameObject* onSymbols = nullptr;
    GameObject* offSymbols = nullptr;
    Game::UI::UIButton* settingsClose = nullptr;
    Game::UI::UIButton* sound = nullptr;
    Game::UI::UIButton* vibrate = nullptr;
    Game::UI::UIButton* symbols = nullptr;
    Game::UI::UIButton* rateNow = nullptr;
    Game::UI::UIButton* rateLater = nullptr;
    Game::UI::UIButton* quitNow = nullptr;
    Game::UI::UIButton* cancelQuit = nullptr;
    Game::UI::UIButton* adsMissingClose = nullptr;
};

class GamePopups {
  public:
    // The dimming mask: a deep blue-black over everything below the popup on top.
    static constexpr Color kMaskColor{0.02f, 0.02f, 0.08f, 0.62f};

    // Registers the mask templates.
    static void Register();
    // The popup manager "Popups" under `parent` (stretched over it) with the four popups, all
    // hidden.
    static PopupParts Build(Transform* parent);
};

}  // namespace Brimly::Content
