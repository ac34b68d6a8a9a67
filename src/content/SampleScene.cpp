// Builder of the game scene. Objects are made in the order their creation steps must run: the
// data manager and the camera before the controller, which reads both when it comes to life.
#include "content/SampleScene.h"

#include <string>

#include "common/FixedTouchField.h"
#include "content/ProceduralPictures.h"
#include "content/ScreenButtons.h"
#include "content/SlotLayout.h"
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
#include "platform/engine/render/SpriteRenderer.h"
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
            const char* text, int fontSize = 64, Vector2 size = Vector2(900, 120)) {
    GameObject* go = Box(name, parent, anchor, position, size);
    auto* label = go->AddComponent<Text>();
    label->text(text);
    label->fontSize(fontSize);
    label->fontStyle(FontStyle::Bold);
    label->alignment(TextAnchor::MiddleCenter);
    label->raycastTarget(false);
    return label;
}

// A picture that takes no taps: icons, badges, glows.
Image* Decoration(const char* name, Transform* parent, std::shared_ptr<Sprite> sprite, Vector2 anchor,
                  Vector2 position, Vector2 size, Color color) {
    auto* image = Box(name, parent, anchor, position, size)->AddComponent<Image>();
    image->sprite(std::move(sprite));
    image->color(color);
    image->raycastTarget(false);
    return image;
}

// A round-cornered button face in `color`, sliced from the shared panel picture.
Button* RoundButton(const char* name, Transform* parent, Vector2 position, Color color,
                    std::shared_ptr<Sprite> icon) {
    GameObject* go = Box(name, parent, Vector2(0.5f, 0), position, Vector2(170, 170));
    auto* face = go->AddComponent<Image>();
    face->sprite(ProceduralPictures::Panel());
    face->type(Image::Type::Sliced);
    face->color(color);
    auto* button = go->AddComponent<Button>();
    if (icon)
        Decoration("Icon", go->transform(), std::move(icon), Vector2(0.5f, 0.5f), Vector2(0, 0),
                   Vector2(110, 110), Color::white());
    return button;
}

void BuildBackdrop() {
    GameObject* go = GameObject::Create("Backdrop");
    go->transform()->position(Vector3(0, 0, 5));
    // The picture is 2.7 x 4.8 units: this covers a portrait screen with a margin.
    go->transform()->localScale(Vector3(3.7f, 3.7f, 1));
    auto* backdrop = go->AddComponent<SpriteRenderer>();
    backdrop->sprite(ProceduralPictures::Backdrop());
    backdrop->sortingOrder(-100);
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
    // The backdrop's edge colour, for the sides of a wide window.
    camera->backgroundColor(Color(0.09f, 0.09f, 0.22f, 1.0f));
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
        Label("LevelText", main->transform(), Vector2(0.5f, 1), Vector2(0, -120), "Level: 1", 76);
    // The hint glows round the extra-tube button: a round halo made just before it, at the same
    // place, so the button's face and icon are drawn over it rather than tinted by it.
    Image* hintImage = Decoration("AddCollectionTut", main->transform(), ProceduralPictures::Disc(),
                                  Vector2(0.5f, 0), Vector2(300, 120), Vector2(230, 230),
                                  Color(1, 0.93f, 0.45f, 0.55f));
    GameObject* hint = hintImage->gameObject();
    hint->SetActive(false);
    auto* addButton = RoundButton("BtnAddCollection", main->transform(), Vector2(300, 120),
                                  Color(0.27f, 0.78f, 0.47f, 1), ProceduralPictures::PlusIcon());
    auto* undoButton = RoundButton("BtnUndo", main->transform(), Vector2(-300, 120),
                                   Color(0.33f, 0.56f, 0.95f, 1), ProceduralPictures::UndoIcon());
    GameObject* undo = undoButton->gameObject();
    Decoration("StepBadge", undo->transform(), ProceduralPictures::Disc(), Vector2(1, 1),
               Vector2(-12, -12), Vector2(64, 64), Color(0.95f, 0.3f, 0.36f, 1));
    Text* steps = Label("ReturnStepText", undo->transform(), Vector2(1, 1), Vector2(-12, -12), "3",
                        40, Vector2(64, 64));

    auto* resetButton = RoundButton("BtnReset", main->transform(), Vector2(0, 120),
                                    Color(0.62f, 0.45f, 0.95f, 1), nullptr);
    Label("Icon", resetButton->transform(), Vector2(0.5f, 0.5f), Vector2(0, 4), "\u21BB", 96,
          Vector2(170, 170));

    GameObject* win = Panel("WinScreen", root->transform());
    win->AddComponent<Image>()->color(Color(0, 0, 0, 0.6f));
    Label("TxtWell", win->transform(), Vector2(0.5f, 0.5f), Vector2(0, 560), "Well poured!", 96,
          Vector2(1000, 140))
        ->color(Color(1.0f, 0.9f, 0.45f, 1));
    Text* wonLevel = Label("TxtLevelWin", win->transform(), Vector2(0.5f, 0.5f), Vector2(0, 430),
                           "Level: 1", 72);
    GameObject* nextObject = Box("BtnNext", win->transform(), Vector2(0.5f, 0), Vector2(0, 380),
                                 Vector2(420, 150));
    auto* nextFace = nextObject->AddComponent<Image>();
    nextFace->sprite(ProceduralPictures::Panel());
    nextFace->type(Image::Type::Sliced);
    nextFace->color(Color(0.27f, 0.78f, 0.47f, 1));
    auto* nextButton = nextObject->AddComponent<Button>();
    Label("Label", nextObject->transform(), Vector2(0.5f, 0.5f), Vector2(0, 0), "Next", 64,
          Vector2(420, 150));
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
    Text* tip = Label("TutLv2", main->transform(), Vector2(0.5f, 1), Vector2(0, -250),
                      "Tap a tube, then tap where to pour", 44, Vector2(960, 100));
    tip->fontStyle(FontStyle::Normal);
    tip->gameObject()->SetActive(false);
    tutorials->tutlv2 = tip->gameObject();

    GameObject* uiObject = GameObject::Create("GameplayUI", root->transform());
    auto* ui = uiObject->AddComponent<GameplayUI>();
    ui->audios.emplace_back(Speaker(uiObject, nullptr));
    ui->clips = ProceduralSounds::WinJingles();
    AudioSource* click = Speaker(root, ProceduralSounds::Click());
    for (Button* b : {addButton, undoButton, resetButton, nextButton}) ClickSound(b, click);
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
    auto* buttons = uiObject->AddComponent<ScreenButtons>();
    buttons->undo = undoButton;
    buttons->addTube = addButton;
    buttons->reset = resetButton;
    buttons->next = nextButton;
    return screen;
}

void BuildPlayfield(FixedTouchField* touchField) {
    GameObject* go = GameObject::Create("Gameplay");
    go->transform()->position(Vector3(0, SampleScene::kPlayfieldY, 0));
    auto* game = go->AddComponent<Colvane::Gameplay::Gameplay>();
    game->layers = LayerMask(1 << TubeTemplate::kLayer);
    game->touchField = touchField;
    game->collectionPrefab = TubeTemplate::Make(TubeTemplate::MakeSetting());
    for (int row = 0; row < SampleScene::kRows; ++row) {
        GameObject* anchor = GameObject::Create("Row" + std::to_string(row), go->transform());
        auto* rowLayout = anchor->AddComponent<SlotLayout>();
        rowLayout->isRow = true;
        rowLayout->rowSpacing = SampleScene::kRowSpacing;
        anchor->transform()->localPosition(Vector3(0, -SampleScene::kRowSpacing * (row - 1), 0));
        game->layerPositions.emplace_back(anchor->transform());
        for (int k = 0; k < SampleScene::kSlotsPerRow; ++k) {
            GameObject* slot = GameObject::Create(
                "Slot" + std::to_string(row * SampleScene::kSlotsPerRow + k), anchor->transform());
            const float x = SampleScene::kSlotSpacing *
                            (static_cast<float>(k) - (SampleScene::kSlotsPerRow - 1) / 2.0f);
            slot->transform()->localPosition(Vector3(x, 0, 0));
            slot->AddComponent<SlotLayout>()->rowSpacing = SampleScene::kRowSpacing;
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
    BuildBackdrop();
    const ScreenParts screen = BuildCanvas();
    BuildPlayfield(screen.touchField);
}

void SampleScene::Register() {
    TubeTemplate::Register();
    SceneManager::RegisterScene(kName, &SampleScene::Build);
}

}  // namespace Content
