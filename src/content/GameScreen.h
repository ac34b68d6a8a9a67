// The game screen's two screens: the playing screen (hint bulb, level label, settings, the button
// bar with the undo counter and its "more undos" mark, the extra-tube hint) and the win screen (the
// won level and the next button), plus the cover that holds taps while the win plays.
#pragma once

#include <vector>

#include "ui/UIButton.h"

class GameObject;
class Text;
class Transform;

namespace Brimly::Content {

struct ScreenObjects {
    GameObject* mainScreen = nullptr;
    GameObject* winScreen = nullptr;
    GameObject* waitBg = nullptr;
    GameObject* addReturnStep = nullptr;
    GameObject* addCollectionTut = nullptr;
    Text* levelText = nullptr;
    Text* returnStepText = nullptr;
    Text* txtLevelWin = nullptr;
    Text* txtPours = nullptr;
    std::vector<GameObject*> winStars;
    Game::UI::UIButton* reset = nullptr;
    Game::UI::UIButton* undo = nullptr;
    Game::UI::UIButton* addCollection = nullptr;
    Game::UI::UIButton* skip = nullptr;
    Game::UI::UIButton* setting = nullptr;
    Game::UI::UIButton* hint = nullptr;
    GameObject* hintHolder = nullptr;  // the hint button with its shadow
    Game::UI::UIButton* next = nullptr;
};

class GameScreen {
  public:
    // Centre height of the button bar's buttons above the safe area's bottom.
    static constexpr float kBarY = 185.0f;

    // The playing screen under `safeArea`.
    static void BuildMain(Transform* safeArea, ScreenObjects& s);
    // The win screen and the cover under `root` (the whole screen), hidden.
    static void BuildWin(Transform* root, ScreenObjects& s);
};

}  // namespace Brimly::Content
