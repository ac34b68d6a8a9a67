// Small builders for the game's UI objects, so the screens read as layouts: stretched panels,
// fixed boxes at an anchor, labels, decorations, rounded buttons and cards with a soft shadow.
// Sizes are in the canvas's reference units (1080 x 1920).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Sprite.h"
#include "ui/UIButton.h"

class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;

namespace Brimly::Content::UiKit {

// The palette the screens share.
namespace Colors {
inline constexpr Color kInk{0.16f, 0.17f, 0.33f, 1};  // text on light cards
inline constexpr Color kCard{0.97f, 0.96f, 1.0f, 1};
inline constexpr Color kGreen{0.27f, 0.76f, 0.45f, 1};
inline constexpr Color kBlue{0.32f, 0.55f, 0.96f, 1};
inline constexpr Color kViolet{0.6f, 0.44f, 0.94f, 1};
inline constexpr Color kOrange{1.0f, 0.6f, 0.2f, 1};
inline constexpr Color kRed{0.93f, 0.33f, 0.38f, 1};
inline constexpr Color kGrey{0.6f, 0.62f, 0.72f, 1};
inline constexpr Color kGold{1.0f, 0.8f, 0.25f, 1};
inline constexpr Color kNight{0.26f, 0.28f, 0.5f, 1};
}  // namespace Colors

GameObject* Stretch(const std::string& name, Transform* parent);
GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                Vector2 size);
Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
            const std::string& text, int fontSize, Vector2 size, Color color = Color::white(),
            bool bold = true);
// A picture that takes no taps: icons, badges, glows.
Image* Decoration(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite,
                  Vector2 anchor, Vector2 position, Vector2 size, Color color);
// A rounded face sliced from the shared panel picture.
Image* RoundFace(GameObject* go, Color color);
// A soft shadow under the box `size` at `position`, made just before the box so it lies below.
Image* ShadowUnder(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size);
// A button with a rounded face and a white icon.
Game::UI::UIButton* IconButton(const std::string& name, Transform* parent, Vector2 anchor,
                               Vector2 position, float size, Color color,
                               std::shared_ptr<Sprite> icon);
// A button with a rounded face and a white caption.
Game::UI::UIButton* TextButton(const std::string& name, Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, Color color,
                               const std::string& caption, int fontSize = 60);
// A light card with a shadow, centred at `position`; its children lay out inside it.
GameObject* Card(const std::string& name, Transform* parent, Vector2 position, Vector2 size);
// A small disc with an icon at a corner of `parent` (what a button needs, or a count).
GameObject* Badge(const std::string& name, Transform* parent, Color color,
                  std::shared_ptr<Sprite> icon, float size = 72.0f);

// Presses tick, when sound is on (read at the press, as every sound switch is).
void ClickSound(Button* button, AudioSource* click);

}  // namespace Brimly::Content::UiKit
