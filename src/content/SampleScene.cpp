// Builder of the game scene. Objects are made in the order their creation steps must run: the
// data manager and the camera before the controller, which reads both when it comes to life.
#include "content/SampleScene.h"

#include <string>

#include "common/FixedTouchField.h"
#include "content/ProceduralSounds.h"
#include "content/TubeTemplate.h"
#include "core/Gameplay.h"
#include "core/IHaptics.h"
#include "levels/DataManager.h"
#include "levels/table/EmbeddedLevels.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "screens/GameplayUI.h"
#include "screens/Tutorials.h"
#include "services/Vibration.h"

namespace Content {

namespace {

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
constexpr float kButtonBarHeight = 230.0f;

// A UI object stretched over its parent, or of a fixed size at an anchor.
GameObject* Panel(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(Vector2(0, 0));
    rect->anchorMax(Vector2(1, 1));
    rect->sizeDelta(Vector2(0, 0));
    rect->anchoredPosition(Vector2(0, 0));
    return go;
}

GameObject* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 position,
                Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    rect->anchoredPosition(position);
    rect->sizeDelta(size);
    return go;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 position,
            const char* text) {
    GameObject* go = Box(name, parent, anchor, position, Vector2(600, 120));
    auto* label = go->AddComponent<Text>();
    label->text(text);
    label->raycastTarget(false);
    return label;
}

AudioSource* Speaker(GameObject* go, std::shared_ptr<AudioClip> clip) {
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake(false);
    source->clip(std::move(clip));
    return source;
}

// Buttons tick when pressed, when sound is on (read at the press, as every sound switch is).
void ClickSound(Button* button, AudioSource* click) {
    Ref<AudioSource> source(click);
    button->onClick() += Action<>([source] {
        DataManager* data = DataManager::Instance();
        if (source && data && data->IsSoundOn()) source->Play();
    });
}

void BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag("MainCamera");
    go->transform()->position(Vector3(0, 0, -10));
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic(true);
    camera->orthographicSize(SampleScene::kCameraSize);
    camera->backgroundColor(Color(0.11f, 0.13f, 0.2f, 1.0f));
}

void BuildDataManager() {
    GameObject* go = GameObject::Create("DataManager");
    auto* data = go->AddComponent<DataManager>();
    data->levelDataJson = std::string(EmbeddedLevelsJson());
}

struct ScreenParts {
    FixedTouchField* touchField = nullptr;
    GameplayUI* ui = nullptr;
};

ScreenParts BuildCanvas() {
    GameObject* root = GameObject::CreateUI("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution(Vector2(kReferenceWidth, kReferenceHeight));
    scaler->matchWidthOrHeight(0.5f);

    ScreenParts screen;
    // First child, so that every other element of the screen lies above it.
    GameObject* field = Panel("TouchField", root->transform());
    auto* catcher = field->AddComponent<Image>();
    catcher->color(Color::clear());
    screen.touchField = field->AddComponent<FixedTouchField>();

    GameObject* main = Panel("MainScreen", root->transform());
    Text* level =
        Label("LevelText", main->transform(), Vector2(0.5f, 1), Vector2(0, -120), "Level: 1");
    GameObject* add = Box("BtnAddCollection", main->transform(), Vector2(0.5f, 0),
                          Vector2(300, 110), Vector2(160, 160));
    add->AddComponent<Image>()->color(Color(0.3f, 0.75f, 0.45f, 1));
    auto* addButton = add->AddComponent<Button>();
    GameObject* hint = Box("AddCollectionTut", add->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0),
                           Vector2(190, 190));
    auto* hintImage = hint->AddComponent<Image>();
    hintImage->color(Color(1, 0.95f, 0.4f, 0.6f));
    hintImage->raycastTarget(false);
    hint->SetActive(false);
    GameObject* undo =
        Box("BtnUndo", main->transform(), Vector2(0.5f, 0), Vector2(-300, 110), Vector2(160, 160));
    undo->AddComponent<Image>()->color(Color(0.35f, 0.55f, 0.9f, 1));
    Text* steps =
        Label("ReturnStepText", undo->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), "3");

    GameObject* win = Panel("WinScreen", root->transform());
    win->AddComponent<Image>()->color(Color(0, 0, 0, 0.6f));
    Text* wonLevel =
        Label("TxtLevelWin", win->transform(), Vector2(0.5f, 0.5f), Vector2(0, 200), "Level: 1");
    win->SetActive(false);
    // Covers the screen while the win sequence plays, so no tap reaches the tubes.
    GameObject* wait = Panel("WaitBg", root->transform());
    wait->AddComponent<Image>()->color(Color::clear());
    wait->SetActive(false);

    GameObject* tutorialObject = GameObject::Create("Tutorials", root->transform());
    auto* tutorials = tutorialObject->AddComponent<Tutorials>();
    // While tutorial steps remain it covers the button bar, not the tubes, which the steps
    // are about.
    GameObject* dontClick = Panel("DontClick", root->transform());
    dontClick->rectTransform()->anchorMax(Vector2(1, 0));
    dontClick->rectTransform()->sizeDelta(Vector2(0, kButtonBarHeight));
    dontClick->rectTransform()->pivot(Vector2(0.5f, 0));
    dontClick->AddComponent<Image>()->color(Color(0, 0, 0, 0.35f));
    dontClick->SetActive(false);
    tutorials->dontClick = dontClick;
    Text* tip = Label("TutLv2", main->transform(), Vector2(0.5f, 1), Vector2(0, -260),
                      "Tap a tube, then tap where to pour");
    tip->gameObject()->SetActive(false);
    tutorials->tutlv2 = tip->gameObject();

    GameObject* uiObject = GameObject::Create("GameplayUI", root->transform());
    auto* ui = uiObject->AddComponent<GameplayUI>();
    ui->audios.emplace_back(Speaker(uiObject, nullptr));
    ui->clips = ProceduralSounds::WinJingles();
    ClickSound(addButton, Speaker(root, ProceduralSounds::Click()));
    ui->mainScreen = main;
    ui->winScreen = win;
    ui->waitBg = wait;
    ui->addCollectionTut = hint;
    ui->levelText = level;
    ui->returnStepText = steps;
    ui->txtLevelWin = wonLevel;
    ui->btnAddCollection = addButton;
    ui->tutorials = tutorials;
    screen.ui = ui;
    return screen;
}

void BuildPlayfield(FixedTouchField* touchField) {
    GameObject* go = GameObject::Create("Gameplay");
    auto* game = go->AddComponent<Colvane::Gameplay::Gameplay>();
    game->layers = LayerMask(1 << TubeTemplate::kLayer);
    game->touchField = touchField;
    game->collectionPrefab = TubeTemplate::Make(TubeTemplate::MakeSetting());
    for (int row = 0; row < SampleScene::kRows; ++row) {
        GameObject* anchor = GameObject::Create("Row" + std::to_string(row), go->transform());
        anchor->transform()->position(
            Vector3(0, SampleScene::kTopRowY - SampleScene::kRowSpacing * row, 0));
        game->layerPositions.emplace_back(anchor->transform());
        for (int k = 0; k < SampleScene::kSlotsPerRow; ++k) {
            GameObject* slot = GameObject::Create(
                "Slot" + std::to_string(row * SampleScene::kSlotsPerRow + k), anchor->transform());
            const float x = SampleScene::kSlotSpacing *
                            (static_cast<float>(k) - (SampleScene::kSlotsPerRow - 1) / 2.0f);
            slot->transform()->localPosition(Vector3(x, 0, 0));
            game->spawnPositions.emplace_back(slot->transform());
        }
    }
}

}  // namespace

void SampleScene::Build() {
    // Before any creation step: the controller prepares the vibrator when it comes to life.
    Colvane::Gameplay::IHaptics::Register(&Vibration::Haptics());
    BuildDataManager();
    BuildCamera();
    const ScreenParts screen = BuildCanvas();
    BuildPlayfield(screen.touchField);
}

void SampleScene::Register() {
    TubeTemplate::Register();
    SceneManager::RegisterScene(kName, &SampleScene::Build);
}

}  // namespace Content
