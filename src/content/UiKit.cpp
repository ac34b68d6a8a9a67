// The builders set only what the layout needs; everything else keeps the engine's defaults.
#include "content/UiKit.h"

#include "content/ProceduralPictures.h"
#include "levels/DataManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Brimly::Content::UiKit {

// The anchors sit at the parent's opposite corners and sizeDelta adds nothing to that span, so the
// rect stays as large as its parent. TutorialSteps::Build makes a bottom strip from it by moving
// the top anchor down to 0 and giving the height through sizeDelta.
GameObject* Stretch(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(Vector2(0, 0));
    rect->anchorMax(Vector2(1, 1));
    rect->sizeDelta(Vector2(0, 0));
    rect->anchoredPosition(Vector2(0, 0));
    return go;
}

// Both anchors share one point, so sizeDelta is the box's whole size and `position` is an offset
// from that point: Badge's anchor (1, 1) with (-14, -14) means 14 units left of and below the
// parent's top right corner.
GameObject* Box(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    rect->anchoredPosition(position);
    rect->sizeDelta(size);
    return go;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
            const std::string& text, int fontSize, Vector2 size, Color color, bool bold) {
    auto* label = Box(name, parent, anchor, position, size)->AddComponent<Text>();
    label->text(text);
    label->fontSize(fontSize);
    label->fontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    label->alignment(TextAnchor::MiddleCenter);
    label->color(color);
    // A caption lies over its button's face; taking rays here would keep the press from the
    // button.
    label->raycastTarget(false);
    return label;
}

Image* Decoration(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite,
                  Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto* image = Box(name, parent, anchor, position, size)->AddComponent<Image>();
    image->sprite(std::move(sprite));
    image->color(color);
    image->raycastTarget(false);
    return image;
}

// Adds the face to `go` itself, not to a child, and leaves raycastTarget alone: backdrops such as
// the tutorial's pill switch it off afterwards.
Image* RoundFace(GameObject* go, Color color) {
    auto* face = go->AddComponent<Image>();
    face->sprite(ProceduralPictures::Panel());
    // Slicing keeps the corners' shape while the middle stretches, so one picture serves every
    // size.
    face->type(Image::Type::Sliced);
    face->color(color);
    return face;
}

// The shadow is a sibling of its box, since a child would be drawn over the box's face. It
// therefore doesn't follow when the box alone is moved or hidden later.
Image* ShadowUnder(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    // The blur reaches past the box by its spread; it falls a little below, as from a light
    // above the screen.
    const float grow = 2.0f * ProceduralPictures::kShadowSpread;
    // Growing by twice the spread adds one spread on each side, which keeps the shadow centred on
    // the box before the 14 units of drop.
    Image* shadow =
        Decoration("Shadow", parent, ProceduralPictures::Shadow(), anchor,
                   position + Vector2(0, -14), size + Vector2(grow, grow), Color::white());
    shadow->type(Image::Type::Sliced);
    return shadow;
}

Game::UI::UIButton* IconButton(const std::string& name, Transform* parent, Vector2 anchor,
                               Vector2 position, float size, Color color,
                               std::shared_ptr<Sprite> icon) {
    ShadowUnder(parent, anchor, position, Vector2(size, size));
    GameObject* go = Box(name, parent, anchor, position, Vector2(size, size));
    RoundFace(go, color);
    auto* button = go->AddComponent<Game::UI::UIButton>();
    // The icon takes 62% of the side: on a button of 100 it is 62 wide, with 19 units of face left
    // around it.
    const float iconSize = size * 0.62f;
    Decoration("Icon", go->transform(), std::move(icon), Vector2(0.5f, 0.5f), Vector2(0, 0),
               Vector2(iconSize, iconSize), Color::white());
    return button;
}

Game::UI::UIButton* TextButton(const std::string& name, Transform* parent, Vector2 anchor,
                               Vector2 position, Vector2 size, Color color,
                               const std::string& caption, int fontSize) {
    ShadowUnder(parent, anchor, position, size);
    GameObject* go = Box(name, parent, anchor, position, size);
    RoundFace(go, color);
    auto* button = go->AddComponent<Game::UI::UIButton>();
    Label("Label", go->transform(), Vector2(0.5f, 0.5f), Vector2(0, 2), caption, fontSize, size);
    return button;
}

GameObject* Card(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    const Vector2 centre(0.5f, 0.5f);
    ShadowUnder(parent, centre, position, size);
    GameObject* card = Box(name, parent, centre, position, size);
    // The card takes rays itself, so a press between its children stops here instead of reaching
    // what lies beneath.
    RoundFace(card, Colors::kCard)->raycastTarget(true);
    return card;
}

GameObject* Badge(const std::string& name, Transform* parent, Color color,
                  std::shared_ptr<Sprite> icon, float size) {
    Image* disc = Decoration(name, parent, ProceduralPictures::Disc(), Vector2(1, 1),
                             Vector2(-14, -14), Vector2(size, size), color);
    // Without an icon the disc stays bare, leaving room for the caller's own content, such as a
    // count.
    if (icon)
        Decoration("Icon", disc->transform(), std::move(icon), Vector2(0.5f, 0.5f), Vector2(0, 0),
                   Vector2(size * 0.62f, size * 0.62f), Color::white());
    // The icon is the disc's child, so hiding the returned object hides both.
    return disc->gameObject();
}

void ClickSound(Button* button, AudioSource* click) {
    // The listener holds a Ref and tests it at each press, because the button may outlive the
    // audio source. Every call adds another listener, so a second call for one button would play
    // the sound twice.
    Ref<AudioSource> source(click);
    button->onClick() += Action<>([source] {
        DataManager* data = DataManager::Instance();
        if (source && data && data->IsSoundOn()) source->Play();
    });
}

}  // namespace Brimly::Content::UiKit
