// Builder of the game scene. Objects are made in the order their creation steps must run: the
// data manager and the camera before the controller, which reads both when it comes to life;
// on the canvas, in drawing order: the touch field, the playing screen, the tutorial, the win
// screen and its cover, the popups.
#include "content/SampleScene.h"

#include <string>

#include "common/FixedTouchField.h"
#include "content/BoardView.h"
#include "content/GameCanvas.h"
#include "content/GamePopups.h"
#include "content/GameScreen.h"
#include "content/LoadingScene.h"
#include "content/ProceduralPictures.h"
#include "content/ProceduralSounds.h"
#include "content/SlotLayout.h"
#include "content/TubeTemplate.h"
#include "content/TutorialSteps.h"
#include "content/UiKit.h"
#include "content/WinEffects.h"
#include "core/Gameplay.h"
#include "core/IHaptics.h"
#include "levels/DataManager.h"
#include "levels/table/EmbeddedLevels.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "screens/GameplayUI.h"
#include "screens/Tutorials.h"
#include "services/InternetConnection.h"
#include "services/Vibration.h"
#include "services/VibrationManager.h"
#include "ui/CanvasPropertyOverrider.h"
#include "ui/CanvasScalerProfile.h"
#include "ui/SafeAreaController.h"

namespace Brimly::Content {

namespace {

using namespace UiKit;

SpriteRenderer* BuildBackground() {
    GameObject* go = GameObject::Create("Background");
    go->transform()->position(Vector3(0, 0, 5));
    // The picture is wide enough for a landscape window; a portrait one shows its middle.
    go->transform()->localScale(
        Vector3(ProceduralPictures::kBackdropScale, ProceduralPictures::kBackdropScale, 1));
    auto* backdrop = go->AddComponent<SpriteRenderer>();
    backdrop->sprite(ProceduralPictures::Backdrop());
    backdrop->sortingOrder(-100);
    return backdrop;
}

Camera* BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag("MainCamera");
    go->transform()->position(Vector3(0, 0, -10));
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic(true);
    camera->orthographicSize(SampleScene::kCameraSize);
    camera->backgroundColor(Color(0.09f, 0.09f, 0.22f, 1.0f));
    return camera;
}

void BuildDataManager() {
    GameObject* go = GameObject::Create("DataManager");
    auto* data = go->AddComponent<DataManager>();
    data->levelDataJson = std::string(EmbeddedLevelsJson());
}

// Keep-alive services offered to any component of the game.
void BuildServices() {
    GameObject::Create("InternetConnection")->AddComponent<Game::Common::InternetConnection>();
    GameObject::Create("VibrationManager")->AddComponent<Game::Common::VibrationManager>();
}

}  // namespace

namespace {

void BuildPlayfield(const GameCanvas& canvas, Camera* camera, SpriteRenderer* background) {
    GameObject* go = GameObject::Create("Gameplay");
    go->transform()->position(Vector3(0, SampleScene::kPlayfieldY, 0));
    // First, so that the rows and slots made below are laid out by it as they come.
    auto* view = go->AddComponent<BoardView>();
    const auto setting = TubeTemplate::MakeSetting();
    view->setting = setting;
    view->slotSpacing = SampleScene::kSlotSpacing;
    view->rowSpacing = SampleScene::kRowSpacing;
    view->view = camera;
    view->above = canvas.above;
    view->below = canvas.below;
    view->backdrop = background->transform();
    // Confetti, sparkles, bubbles (WinEffects::Build).
    const auto& effects = canvas.winEffects;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        auto& list = i == 0 ? view->topEffects : i == 1 ? view->boardEffects : view->bottomEffects;
        if (effects[i]) list.emplace_back(effects[i]->transform());
    }
    auto* game = go->AddComponent<Colvane::Gameplay::Gameplay>();
    game->layers = LayerMask(1 << TubeTemplate::kLayer);
    game->touchField = canvas.touchField;
    game->collectionPrefab = TubeTemplate::Make(setting);
    for (int row = 0; row < SampleScene::kRows; ++row) {
        GameObject* anchor = GameObject::Create("Row" + std::to_string(row), go->transform());
        anchor->AddComponent<SlotLayout>()->isRow = true;
        anchor->transform()->localPosition(Vector3(0, -SampleScene::kRowSpacing * (row - 1), 0));
        game->layerPositions.emplace_back(anchor->transform());
        for (int k = 0; k < SampleScene::kSlotsPerRow; ++k) {
            GameObject* slot = GameObject::Create(
                "Slot" + std::to_string(row * SampleScene::kSlotsPerRow + k), anchor->transform());
            const float x = SampleScene::kSlotSpacing *
                            (static_cast<float>(k) - (SampleScene::kSlotsPerRow - 1) / 2.0f);
            slot->transform()->localPosition(Vector3(x, 0, 0));
            slot->AddComponent<SlotLayout>();
            game->spawnPositions.emplace_back(slot->transform());
        }
    }
}

}  // namespace

void SampleScene::Build() {
    // Before any creation step: the controller prepares the vibrator when it comes to life.
    Colvane::Gameplay::IHaptics::Register(&Vibration::Haptics());
    BuildDataManager();
    Camera* camera = BuildCamera();
    SpriteRenderer* background = BuildBackground();
    BuildServices();
    const GameCanvas canvas = GameCanvas::Build(background);
    BuildPlayfield(canvas, camera, background);
}

void SampleScene::Register() {
    TubeTemplate::Register();
    GamePopups::Register();
    SceneManager::RegisterScene(kName, &SampleScene::Build);
    // The scene that opens this one comes with it.
    LoadingScene::Register();
}

}  // namespace Brimly::Content
