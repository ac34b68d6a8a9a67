// The steps point at tubes, not at fixed places, so they stay right at any window size. On the
// first level the tutorial turns the controller's list round: entry 0 is then the tube built
// last, which step 0 holds still, so step 0's hand goes to entry 1 (the tube to lift first)
// and step 1's to entry 0 (the tube to pour into).
#include "content/TutorialSteps.h"

#include <string>

#include "content/ProceduralPictures.h"
#include "content/UiKit.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "screens/Tutorials.h"

namespace Brimly::Content {

using namespace UiKit;

void TutorialPointer::OnEnable() {
    Follow();
    if (hook_ < 0)
        hook_ = Engine::Current().AddPhaseHook(Phase::Tweens, [this] {
            if (tutorials && !tutorials->HasTutorial()) {
                gameObject()->SetActive(false);
                return;
            }
            Follow();
        });
}

void TutorialPointer::OnDisable() {
    if (hook_ < 0) return;
    if (Engine* e = Engine::TryCurrent()) e->RemovePhaseHook(hook_);
    hook_ = -1;
}

void TutorialPointer::Follow() {
    auto* game = Colvane::Gameplay::Gameplay::Instance();
    Camera* camera = Camera::main();
    RectTransform* rect = gameObject()->rectTransform();
    Canvas* canvas = rect ? rect->GetComponentInParent<Canvas>() : nullptr;
    if (!game || !camera || !canvas || tube < 0 ||
        tube >= static_cast<int>(game->collections.size()) ||
        !game->collections[static_cast<std::size_t>(tube)])
        return;
    const Vector3 at = game->collections[static_cast<std::size_t>(tube)]->transform()->position() +
                       Vector3(0, above, 0);
    const Vector3 screen = camera->WorldToScreenPoint(at);
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    rect->anchoredPosition(Vector2(screen.x / scale, screen.y / scale));
}

namespace {

GameObject* Step(int index, int tube, Tutorials* tutorials, Transform* root,
                 const std::string& caption) {
    GameObject* step = Box("Tutorial" + std::to_string(index), root, Vector2(0, 0), Vector2(0, 0),
                           Vector2(10, 10));
    step->SetActive(false);
    // First child: the pulse scales it round the fingertip, its pivot.
    GameObject* hand =
        Box("Hand", step->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(170, 218));
    hand->rectTransform()->pivot(Vector2(62.0f / 150.0f, 7.0f / 192.0f));
    auto* picture = hand->AddComponent<Image>();
    picture->sprite(ProceduralPictures::Hand());
    picture->raycastTarget(false);
    // The caption sits above the hand in a dark pill, readable over any backdrop, and wide
    // enough for the longest caption on one line ("Now tap here to pour" wrapped at 540).
    GameObject* pill =
        Box("Caption", step->transform(), Vector2(0.5f, 0.5f), Vector2(0, 300), Vector2(720, 96));
    RoundFace(pill, Color(0.05f, 0.05f, 0.15f, 0.72f))->raycastTarget(false);
    Label("Text", pill->transform(), Vector2(0.5f, 0.5f), Vector2(0, 2), caption, 44,
          Vector2(700, 96));
    auto* pointer = step->AddComponent<TutorialPointer>();
    pointer->tube = tube;
    pointer->tutorials = tutorials;
    return step;
}

}  // namespace

void TutorialSteps::Build(Tutorials* tutorials, Transform* canvasRoot, Transform* mainScreen,
                          Transform* safeArea) {
    GameObject* holder = Stretch("TutorialSteps", canvasRoot);
    tutorials->tutorials.emplace_back(
        Step(0, 1, tutorials, holder->transform(), "Tap to lift this tube"));
    tutorials->tutorials.emplace_back(
        Step(1, 0, tutorials, holder->transform(), "Now tap here to pour"));

    GameObject* tip =
        Box("TutLv2", mainScreen, Vector2(0.5f, 1), Vector2(0, -290), Vector2(900, 120));
    RoundFace(tip, Color(0.05f, 0.05f, 0.15f, 0.6f))->raycastTarget(false);
    Label("Text", tip->transform(), Vector2(0.5f, 0.5f), Vector2(0, 2),
          "Pour onto the same colour, or into an empty tube", 38, Vector2(860, 110));
    tip->SetActive(false);
    tutorials->tutlv2 = tip;

    // While steps remain the button bar is out of reach; the tubes, which the steps are about,
    // stay free.
    GameObject* cover = Stretch("DontClick", safeArea);
    cover->rectTransform()->anchorMax(Vector2(1, 0));
    cover->rectTransform()->pivot(Vector2(0.5f, 0));
    cover->rectTransform()->sizeDelta(Vector2(0, kButtonBarHeight));
    cover->AddComponent<Image>()->color(Color(0.02f, 0.02f, 0.08f, 0.45f));
    cover->SetActive(false);
    tutorials->dontClick = cover;
}

}  // namespace Brimly::Content
