// The canvas's children in drawing order: touch field, safe area (playing screen, tutorial
// cover), tutorial steps, win screen, win cover, popups.
#include "content/GameCanvas.h"

#include "common/FixedTouchField.h"
#include "content/GamePopups.h"
#include "content/GameScreen.h"
#include "content/ProceduralPictures.h"
#include "content/ProceduralSounds.h"
#include "content/SampleScene.h"
#include "content/ScreenButtons.h"
#include "content/TutorialSteps.h"
#include "content/UiKit.h"
#include "content/WinEffects.h"
#include "core/HintKey.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "screens/GameplayUI.h"
#include "screens/Tutorials.h"
#include "ui/CanvasPropertyOverrider.h"
#include "ui/CanvasScalerProfile.h"
#include "ui/SafeAreaController.h"

namespace Brimly::Content {

namespace {

using Framework::UI::CanvasScalerProfile;

// The source stays silent until something plays it, and `clip` may be null for a speaker that gets
// its sound later.
AudioSource* Speaker(GameObject* go, std::shared_ptr<AudioClip> clip) {
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake(false);
    source->clip(std::move(clip));
    return source;
}

// `mode` 0 blends between width and height by `match` (0 is width alone, 1 is height alone);
// `mode` 1 expands the canvas instead. The aspect is width over height, so the 1080 by 1920 phone
// gives 0.5625 and a wider screen gives a larger number.
CanvasScalerProfile::AspectProfile Profile(const char* name, float w, float h, int mode,
                                           float match) {
    CanvasScalerProfile::AspectProfile p;
    p.name = name;
    p.screenSize = Vector2(w, h);
    p.aspectRatio = w / h;
    p.screenMatchMode = mode;
    p.match = match;
    return p;
}

// Whatever the screen's shape, the whole reference area stays on it (nothing cut off on tall
// phones, tablets or a wide desktop window): phones of the reference shape expand, which also
// follows a window resized later; taller ones match the width, wider ones the height.
GameObject* BuildCanvasRoot() {
    GameObject* root = GameObject::CreateUI("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution(Vector2(GameCanvas::kReferenceWidth, GameCanvas::kReferenceHeight));
    scaler->matchWidthOrHeight(0.5f);
    auto* profiles = root->AddComponent<CanvasScalerProfile>();
    profiles->profiles = {
        Profile("phone 9:16", 1080, 1920, 1, 0.5f), Profile("tall phone", 1080, 2340, 0, 0),
        Profile("tablet", 1536, 2048, 0, 1), Profile("desktop", 1920, 1080, 0, 1)};
    auto* safe = root->AddComponent<SafeAreaController>();
    // Fitted only while the canvas is being set up; after a later change of screen,
    // BoardView::Arrange calls UpdateSafeArea and the profiles' Fix again.
    safe->UpdateTimming = AtCreation | AtStart;
    return root;
}

// Copies the pointers as they are at the moment of the call, so both screens and the popups must
// be built before it. The stars are appended, not replaced: a second call on the same `ui` would
// list them twice.
void AssignScreens(GameplayUI& ui, const ScreenObjects& s, const PopupParts& p) {
    ui.mainScreen = s.mainScreen;
    ui.winScreen = s.winScreen;
    ui.popupSeting = p.settings;
    ui.waitBg = s.waitBg;
    ui.onSound = p.onSound;
    ui.offSound = p.offSound;
    ui.onVibrate = p.onVibrate;
    ui.offVibrate = p.offVibrate;
    ui.onSymbols = p.onSymbols;
    ui.offSymbols = p.offSymbols;
    ui.ratePopup = p.rate;
    ui.addReturnStep = s.addReturnStep;
    ui.popupQuit = p.quit;
    ui.adsMissingPopup = p.adsMissing;
    ui.addCollectionTut = s.addCollectionTut;
    ui.levelText = s.levelText;
    ui.returnStepText = s.returnStepText;
    ui.txtLevelWin = s.txtLevelWin;
    ui.txtPours = s.txtPours;
    for (GameObject* star : s.winStars) ui.winStars.emplace_back(star);
}

}  // namespace

// Builds the whole canvas and returns the handles the rest of the scene needs. The order of the
// calls matters twice over: children added later to the same parent draw over earlier ones, and
// later steps read pointers that earlier ones stored in `s`.
GameCanvas GameCanvas::Build(SpriteRenderer* background) {
    GameObject* root = BuildCanvasRoot();
    Transform* top = root->transform();
    GameCanvas result;
    // First child, so that every other element of the screen lies above it.
    GameObject* field = UiKit::Stretch("TouchField", top);
    // Fully transparent, so the field can span the screen without hiding the board behind the
    // canvas.
    field->AddComponent<Image>()->color(Color::clear());
    result.touchField = field->AddComponent<FixedTouchField>();

    GameObject* safeArea = UiKit::Stretch("SafeArea", top);
    safeArea->AddComponent<CanvasPropertyOverrider>();
    // Filled in two stages, by BuildMain here and by BuildWin further down, and complete only
    // after the second.
    ScreenObjects s;
    GameScreen::BuildMain(safeArea->transform(), s);

    GameObject* tutorialObject = GameObject::Create("Tutorials", top);
    auto* tutorials = tutorialObject->AddComponent<Tutorials>();
    // Needs BuildMain to have run, as it dereferences `s.mainScreen`.
    TutorialSteps::Build(tutorials, top, s.mainScreen->transform(), safeArea->transform());

    // Placed on the canvas root and not in the safe area, after the tutorial steps, so the win
    // screen covers them. The popups follow and lie over both.
    GameScreen::BuildWin(top, s);
    const PopupParts popups = GamePopups::Build(top);

    GameObject* uiObject = GameObject::Create("GameplayUI", top);
    auto* ui = uiObject->AddComponent<GameplayUI>();
    AssignScreens(*ui, s, popups);
    ui->background = background;
    for (const auto& sprite : ProceduralPictures::Backdrops()) ui->bgSprites.push_back(sprite);
    // One set of effects, shared by the UI and the returned result.
    ui->winEffects = WinEffects::Build(SampleScene::kPlayfieldY);
    result.winEffects = ui->winEffects;
    // The label contributes its parent's rectangle, so the whole panel round the level text counts
    // and not just the text.
    result.above = {s.levelText->transform()->parent()->gameObject()->rectTransform(),
                    s.setting->gameObject()->rectTransform()};
    // The bottom edge of the playing area is made of these four buttons and their captions. A
    // button left out of this list would not hold the board clear of it.
    for (Game::UI::UIButton* b : {s.undo, s.reset, s.addCollection, s.skip}) {
        result.below.emplace_back(b->gameObject()->rectTransform());
        // Captions are found by name: a button called "Undo" would look for "UndoCaption". A
        // button without one adds only itself, so renaming either object drops the caption from
        // `below` with no error.
        if (GameObject* caption = GameObject::Find(b->gameObject()->name() + "Caption"))
            result.below.emplace_back(caption->rectTransform());
    }
    // This speaker starts without a clip; the win jingles are handed over separately in `clips`,
    // while the three speakers below each keep one fixed sound.
    ui->audios.emplace_back(Speaker(uiObject, nullptr));
    ui->clips = ProceduralSounds::WinJingles();
    ui->btnAddCollection = s.addCollection;
    ui->tutorials = tutorials;
    ui->liftAudio = Speaker(uiObject, ProceduralSounds::Lift());
    ui->putDownAudio = Speaker(uiObject, ProceduralSounds::PutDown());
    ui->refuseAudio = Speaker(uiObject, ProceduralSounds::Refuse());
    // The H key and the bulb ask the same hint, on every platform.
    ui->hintKey = uiObject->AddComponent<Colvane::Gameplay::HintKey>();
    ui->hintButton = s.hintHolder;
    // Comes last because it takes the finished `s` and `popups`. The click speaker sits on the
    // canvas root, apart from the game sounds on the GameplayUI object.
    ScreenButtons::Bind(s, popups, Speaker(root, ProceduralSounds::Click()));
    return result;
}

}  // namespace Brimly::Content
