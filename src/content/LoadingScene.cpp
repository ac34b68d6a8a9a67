// Layout of the loading screen on a 1080 x 1920 reference canvas: the title tubes and the name
// a little above the middle, the bar and its caption below.
#include "content/LoadingScene.h"

#include "content/GameCanvas.h"
#include "content/ProceduralPictures.h"
#include "content/ProceduralSounds.h"
#include "content/SampleScene.h"
#include "content/UiKit.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "screens/UILoading.h"
#include "services/AdsManager.h"
#include "services/FacebookManager.h"
#include "services/FirebaseManager.h"
#include "services/PushNotification.h"
#include "ui/CanvasScalerProfile.h"

namespace Brimly::Content {

namespace {

using namespace UiKit;

// Puts the loading scene together in three steps: the camera with its backdrop, the canvas with
// the title and the progress bar, and the service objects. The one pointer passed along is the
// bar's fill, which BuildBar returns and BuildCanvas hands to UILoading to drive. Register only
// stores the address of Build under the scene's name, so no object is made until the scene is
// loaded.
void BuildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    // The camera looks along positive z, so from -10 it has the canvas-free world in front of it,
    // including the backdrop at z = 5.
    cam->transform()->position(Vector3(0, 0, -10));
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic(true);
    camera->orthographicSize(SampleScene::kCameraSize);
    // Shows wherever the backdrop doesn't reach the edge of the view.
    camera->backgroundColor(Color(0.09f, 0.09f, 0.22f, 1.0f));

    GameObject* bg = GameObject::Create("Background");
    bg->transform()->position(Vector3(0, 0, 5));
    const float scale = ProceduralPictures::kBackdropScale;
    bg->transform()->localScale(Vector3(scale, scale, 1));
    auto* picture = bg->AddComponent<SpriteRenderer>();
    picture->sprite(ProceduralPictures::Backdrop());
    // Far below the default order of 0, so sprites added without an order of their own are drawn
    // in front.
    picture->sortingOrder(-100);
}

// The bar: a dark track, the fill the loading screen drives, a light rim.
Image* BuildBar(Transform* parent) {
    const Vector2 at(0, -420), size(720, 56);
    const Vector2 middle(0.5f, 0.5f);
    // The shadow and the track are 16 larger than the fill in both directions, 736 x 72 around 720
    // x 56, which leaves a border of 8 on each side.
    ShadowUnder(parent, middle, at, size + Vector2(16, 16));
    Decoration("BarTrack", parent, ProceduralPictures::Bar(), middle, at, size + Vector2(16, 16),
               Color(0.05f, 0.05f, 0.14f, 0.85f));
    Image* fill = Decoration("ProgressBar", parent, ProceduralPictures::Bar(), middle, at, size,
                             UiKit::Colors::kGold);
    // A filled image is cut off, not squeezed: at 0.25 the left 180 of the 720 units show, and the
    // rounded end keeps its shape.
    fill->type(Image::Type::Filled);
    fill->fillMethod(Image::FillMethod::Horizontal);
    fill->fillOrigin(Image::Left);
    // Starts empty, so a full bar can't flash up before the first progress value is written.
    fill->fillAmount(0.0f);
    return fill;
}

void BuildCanvas() {
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>()->renderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // With the Expand mode set below, the smaller of the two ratios wins. A 1920 x 1080 window
    // gives 1.78 and 0.56, so the reference area takes about 608 x 1080 pixels in it.
    scaler->referenceResolution(Vector2(GameCanvas::kReferenceWidth, GameCanvas::kReferenceHeight));
    // Whatever the window's shape, the whole reference area stays on screen.
    scaler->screenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    Transform* top = root->transform();
    const Vector2 middle(0.5f, 0.5f);
    // Goes in first, to lie behind the tubes and the title.
    Decoration("Glow", top, ProceduralPictures::Glow(), middle, Vector2(0, 240), Vector2(900, 900),
               Color(0.6f, 0.65f, 1.0f, 0.25f));
    Decoration("TitleTubes", top, ProceduralPictures::TitleTubes(), middle, Vector2(0, 330),
               Vector2(420, 358), Color::white());
    Text* title = Label("Title", top, middle, Vector2(0, 20), "Brimly", 190, Vector2(1000, 240));
    title->color(Color(1.0f, 0.97f, 0.9f, 1));
    Label("Tagline", top, middle, Vector2(0, -130), "Pour. Sort. Relax.", 56, Vector2(1000, 90),
          Color(1, 1, 1, 0.75f), false);
    Image* bar = BuildBar(top);
    Label("LoadingText", top, middle, Vector2(0, -510), "Loading...", 44, Vector2(600, 80),
          Color(1, 1, 1, 0.7f), false);

    GameObject* loading = GameObject::Create("UILoading", top);
    // The fill has to exist by now, and it is assigned only after the component has been added, so
    // UILoading can't touch it before that.
    loading->AddComponent<UILoading>()->imgProgessBar = bar;
}

void BuildServices() {
    // Each service gets an object of its own at the top of the scene, so the ones that live on
    // take nothing else of this scene with them.
    GameObject::Create("PushNotification")->AddComponent<Game::Common::PushNotification>();
    GameObject::Create("FacebookManager")->AddComponent<Game::Common::FacebookManager>();
    // Keep-alive facades the game scene reads; made here, they are ready when it starts.
    GameObject::Create("AdsManager")->AddComponent<Game::Common::AdsManager>();
    GameObject::Create("FirebaseManager")->AddComponent<Game::Common::FirebaseManager>();
}

}  // namespace

void LoadingScene::Build() {
    BuildWorld();
    BuildCanvas();
    BuildServices();
    // The game's clips exist from here on, so a window with a sound device makes their samples
    // during the loading bar rather than in the level's first frames.
    ProceduralSounds::CreateAll();
}

// Has to run before the scene is asked for by name. Each load calls Build again and makes new
// objects.
void LoadingScene::Register() {
    SceneManager::RegisterScene(kName, &LoadingScene::Build);
}

}  // namespace Brimly::Content
