// The scene drawer's geometry: a tilted liquid's surface is level on screen, filled images
// stop at their amount, sliced images keep their borders, alpha groups reach the vertices;
// the SDL renderer puts pictures and plain shapes on one atlas (one call) and uploads a picture
// again only when it changed; what did not change since the last frame is copied, exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextLayout.h"

namespace {

// Builds small scenes, turns them into batches of triangles and checks the vertices, runs and call
// counts that come out. The fixture sets up the screen and camera, and tests add world objects
// directly or screen images through a canvas made on first need. Draw batches the whole scene, so
// whatever is alive at the call takes part. The last two tests go further: one draws frames
// through a software SDL renderer and counts calls and uploads, the other runs a drawer that keeps
// its last frame beside a new one and compares their batches.
class SceneDrawerTest : public ::testing::Test {
  protected:
    SceneDrawerTest() {
        // The resolution and the camera's size belong together: 800 pixels over 2 x 4 units of
        // height give the 100 pixels per unit. Changing one alone changes the scale.
        Screen::SetResolution(400, 800);
        GameObject* go = GameObject::Create("camera");
        go->transform()->position(Vector3(0, 0, -10));
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic(true);
        camera->orthographicSize(4.0f);  // 100 pixels per unit
    }
    // Each call uses a new drawer, so nothing is copied from an earlier frame. The result refers
    // to the fixture's own batch, and the next call overwrites it. The null font library is enough
    // because no test that calls this has a Text.
    const Brimly::Sdl::Batch& Draw() {
        Brimly::Sdl::SceneDrawer drawer(nullptr);
        drawer.Build(DrawList::Build(), batch);
        return batch;
    }
    // The first call makes the canvas and later ones reuse it. A test that uses `canvas` itself
    // must therefore call this first.
    Image* UiImage(Vector2 size) {
        if (!canvas) {
            canvas = GameObject::CreateUI("canvas")->AddComponent<Canvas>();
        }
        GameObject* go = GameObject::CreateUI("image", canvas->transform());
        go->rectTransform()->sizeDelta(size);
        return go->AddComponent<Image>();
    }

    // Constructed before the fixture's constructor body runs, so it exists by the time the camera
    // is created.
    Engine engine;
    Canvas* canvas = nullptr;
    Brimly::Sdl::Batch batch;
};

TEST_F(SceneDrawerTest, ATiltedLiquidHasALevelSurfaceOnScreen) {
    // Upright is the plain case; the other two lean the glass to either side.
    for (float tilt : {0.0f, -35.0f, 50.0f}) {
        GameObject* glass = GameObject::Create("glass");
        glass->transform()->localEulerAngles(Vector3(0, 0, tilt));
        auto* liquid = glass->AddComponent<LiquidRenderer>();
        liquid->size(Vector2(0.8f, 2.8f));
        liquid->layer(0) = {Color::red(), 0.25f, 0.0f};
        liquid->layer(1) = {Color::blue(), 0.25f, 0.0f};
        liquid->ApplyLayers();
        const Brimly::Sdl::Batch& b = Draw();
        // The solid vertices at the liquid's top are all on one screen row.
        float top = 1e9f;
        // Screen y grows downwards, so the top is the smallest y. Vertices that are not fully
        // opaque are left out.
        for (const auto& v : b.vertices())
            if (v.a == 255) top = std::min(top, v.y);
        int onTop = 0;
        // This needs a second pass, as the top is known only after the first. A surface that
        // leaned with the glass would reach this row at a single corner, so two vertices here mean
        // a level edge.
        for (const auto& v : b.vertices())
            if (v.a == 255 && std::abs(v.y - top) < 0.01f) ++onTop;
        EXPECT_GE(onTop, 2) << "tilt " << tilt;
        // Draw batches the whole scene, so a glass left over from the last tilt would add its
        // vertices to the next search for the top.
        GameObject::Destroy(glass);
        engine.Step(0.01);
    }
}

TEST_F(SceneDrawerTest, AFilledImageStopsAtItsAmount) {
    Image* image = UiImage(Vector2(200, 100));
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Horizontal);
    image->sprite(Sprite::Create(std::make_shared<Texture2D>(8, 8)));
    for (float amount : {0.25f, 0.5f, 1.0f}) {
        image->fillAmount(amount);
        const Brimly::Sdl::Batch& b = Draw();
        // The bounds start inverted so that the first vertex replaces both. An empty batch leaves
        // hi - lo at about -2e9, which fails the check.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : b.vertices()) {
            lo = std::min(lo, v.x);
            hi = std::max(hi, v.x);
        }
        // Amounts of 0.25, 0.5 and 1 must give widths of 50, 100 and 200 pixels.
        EXPECT_NEAR(hi - lo, 200.0f * amount, 0.01f);
    }
}

TEST_F(SceneDrawerTest, ASlicedImageKeepsItsBordersAtTheirSize) {
    Image* image = UiImage(Vector2(400, 120));
    image->type(Image::Type::Sliced);
    // Borders of 40 leave a middle of 16 in the 96 pixel picture. Stretched as a whole to 400, a
    // border would grow to about 167 pixels.
    image->sprite(Sprite::Create(std::make_shared<Texture2D>(96, 96), Rect(0, 0, 96, 96),
                                 {0.5f, 0.5f}, 100.0f, "panel", {40, 40, 40, 40}));
    const Brimly::Sdl::Batch& b = Draw();
    std::set<int> xs;
    for (const auto& v : b.vertices()) xs.insert(static_cast<int>(std::lround(v.x)));
    const int left = static_cast<int>(std::lround(200.0f - 200.0f));  // the canvas is the screen
    // Expected columns are 0, 40, 360 and 400: the outer edges and the two border lines. Other
    // columns may be present too.
    for (int x : {left, left + 40, left + 360, left + 400}) EXPECT_TRUE(xs.contains(x)) << x;
}

TEST_F(SceneDrawerTest, CanvasGroupAlphaReachesTheVertices) {
    Image* image = UiImage(Vector2(50, 50));
    image->color(Color(1, 1, 1, 0.8f));
    // The group sits on the canvas, not on the image, so its alpha has to come down from the
    // parent.
    canvas->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    const Brimly::Sdl::Batch& b = Draw();
    // Vertices of alpha 0 are passed over. The count keeps the loop from succeeding when nothing
    // visible was drawn, and the four are the rectangle's corners.
    int solid = 0;
    for (const auto& v : b.vertices())
        if (v.a > 0) {
            EXPECT_EQ(v.a, 102);  // 0.8 x 0.5
            ++solid;
        }
    EXPECT_EQ(solid, 4);
}

TEST_F(SceneDrawerTest, PicturesAndPlainShapesShareOneCallAndChangedPicturesAloneUploadAgain) {
    auto texture = std::make_shared<Texture2D>(4, 4);
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite(Sprite::Create(texture));
    UiImage(Vector2(30, 30));  // a plain rectangle: the atlas's white
    // A software renderer draws into this surface in memory, so the test needs no window. Its size
    // matches the screen resolution set by the fixture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    {
        // The inner scope ends this object before the SDL renderer it draws with is destroyed
        // below.
        Brimly::Sdl::SdlRenderer renderer(r, nullptr);
        EXPECT_EQ(renderer.DrawFrame(), 1);
        EXPECT_EQ(renderer.DrawFrame(), 1);
        // Two frames have been drawn with one upload: the second found the picture unchanged.
        EXPECT_EQ(renderer.uploads(), 1);
        texture->SetPixel(0, 0, Color::red());
        renderer.DrawFrame();
        EXPECT_EQ(renderer.uploads(), 2);
        // A picture too large for the atlas keeps its own texture: drawn between the two, it
        // splits the frame into three calls.
        auto* big = GameObject::Create("big")->AddComponent<SpriteRenderer>();
        big->sprite(Sprite::Create(std::make_shared<Texture2D>(1100, 8)));
        // Order 1 puts the big picture after the sprite, and the canvas image comes after both.
        // The calls are then atlas, big picture, atlas.
        big->sortingOrder(1);
        sprite->sortingOrder(0);
        EXPECT_EQ(renderer.DrawFrame(), 3);
        // Only the big picture's own texture is new, so the count goes from 2 to 3 and the atlas
        // is not sent again.
        EXPECT_EQ(renderer.uploads(), 3);
    }
    // The renderer goes before the surface, which is its drawing target.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace

namespace {

// Same texture: the same key, or two glass pictures of the same pixels (each drawer paints its
// own).
bool SameTexture(const Brimly::Sdl::TextureKey& a, const Brimly::Sdl::TextureKey& b) {
    if (a == b) return true;
    // Both pointers are tested before use. Sizes are compared as well as bytes, since an 8 x 4 and
    // a 4 x 8 picture hold the same number of bytes.
    return a.kind == b.kind && a.kind == Brimly::Sdl::TextureKey::Kind::Picture && a.picture &&
           b.picture && a.picture->width() == b.picture->width() &&
           a.picture->height() == b.picture->height() && a.picture->rgba() == b.picture->rgba();
}

// The differences between two batches, empty when they hold the same triangles in the same runs.
std::string Differences(const Brimly::Sdl::Batch& a, const Brimly::Sdl::Batch& b) {
    // The sizes are compared first so that memcmp cannot read past the shorter array. Comparing
    // bytes asks for identical vertices, not close ones: 0.0 and -0.0 would differ.
    if (a.vertices().size() != b.vertices().size() ||
        std::memcmp(a.vertices().data(), b.vertices().data(),
                    a.vertices().size() * sizeof(Brimly::Sdl::Vertex)) != 0)
        return "vertices differ";
    if (a.indices() != b.indices()) return "indices differ";
    if (a.runs().size() != b.runs().size()) return "run counts differ";
    // The counts are equal by now, so one index is valid in both batches.
    for (std::size_t r = 0; r < a.runs().size(); ++r)
        if (a.runs()[r].firstIndex != b.runs()[r].firstIndex ||
            a.runs()[r].indexCount != b.runs()[r].indexCount ||
            !SameTexture(a.runs()[r].texture, b.runs()[r].texture))
            return "run " + std::to_string(r) + " differs";
    // Items mark where each thing's share begins. The same triangles divided differently among the
    // things would pass the checks above.
    if (a.items().size() != b.items().size()) return "item counts differ";
    for (std::size_t i = 0; i < a.items().size(); ++i)
        if (a.items()[i].firstIndex != b.items()[i].firstIndex ||
            a.items()[i].firstVertex != b.items()[i].firstVertex)
            return "item " + std::to_string(i) + " differs";
    return "";
}

}  // namespace

// A drawer that keeps what it drew copies each thing whose inputs did not change and draws
// afresh the one that changed, and its batch is, vertex for vertex, the one a new drawer builds.
TEST_F(SceneDrawerTest, AThingIsCopiedFromTheLastFrameUntilWhatItIsDrawnFromChanges) {
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    ASSERT_TRUE(fonts) << error;
    auto texture = std::make_shared<Texture2D>(8, 8);
    texture->Fill(Color(0.9f, 0.5f, 0.2f, 1.0f));
    auto other = std::make_shared<Texture2D>(8, 4);
    other->Fill(Color(0.2f, 0.5f, 0.9f, 1.0f));
    // A parent of the sprite, so that one change below can move the sprite without touching its
    // own transform.
    GameObject* holder = GameObject::Create("holder");
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite(Sprite::Create(texture));
    sprite->transform()->SetParent(holder->transform());
    auto* liquid = GameObject::Create("liquid")->AddComponent<LiquidRenderer>();
    liquid->size(Vector2(0.6f, 1.6f));
    liquid->layer(0) = {Color(0.8f, 0.1f, 0.1f, 1.0f), 0.25f, 0.0f, 0};
    liquid->ApplyLayers();
    liquid->transform()->position(Vector3(1, -1, 0));
    auto* glass = GameObject::Create("glass")->AddComponent<MeshRenderer>();
    // The tube stands where the liquid does, yet the two are separate things: changing one must
    // leave the other copied.
    glass->shape(MeshRenderer::Shape::Tube);
    glass->size(Vector2(0.7f, 1.8f));
    glass->transform()->position(Vector3(1, -1, 0));
    Image* image = UiImage(Vector2(80, 40));
    image->sprite(Sprite::Create(texture));
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Radial360);
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    GameObject* label = GameObject::CreateUI("label", canvas->transform());
    label->rectTransform()->sizeDelta(Vector2(200, 60));
    auto* text = label->AddComponent<Text>();
    text->text("Level 1");
    text->fontSize(30);

    // This drawer and its batch live through all the checks below, which is what gives it a last
    // frame to copy from.
    Brimly::Sdl::SceneDrawer kept(fonts.get());
    Brimly::Sdl::Batch keptBatch;
    // Both drawers build from the same list, so a difference can come only from what the kept one
    // copied. The new drawer has no earlier frame and draws everything.
    auto check = [&](const std::string& what) {
        engine.Step(0.01);
        const DrawList list = DrawList::Build();
        kept.Build(list, keptBatch);
        Brimly::Sdl::SceneDrawer fresh(fonts.get());
        Brimly::Sdl::Batch freshBatch;
        fresh.Build(list, freshBatch);
        EXPECT_EQ(Differences(keptBatch, freshBatch), "") << what;
    };
    check("the first frame");
    // There is no earlier frame to copy from yet, so all five things are drawn.
    EXPECT_EQ(kept.copiedItems(), 0);
    const int things = kept.drawnItems();
    ASSERT_EQ(things, 5);  // the sprite, the liquid, the glass, the image and the label
    check("nothing changed");
    EXPECT_EQ(kept.copiedItems(), things);
    // The changes build up, as none is undone. Each one touches a different input of a single
    // thing, so exactly one thing should be redrawn each time.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the sprite's parent moves", [&] { holder->transform()->position(Vector3(-1, 1, 0)); }},
        {"the sprite is mirrored", [&] { sprite->flipX(true); }},
        {"the sprite shows another picture", [&] { sprite->sprite(Sprite::Create(other)); }},
        {"the sprite's colour", [&] { sprite->color(Color(1, 1, 1, 0.5f)); }},
        {"a layer is poured in",
         [&] {
             liquid->layer(1) = {Color(0.1f, 0.8f, 0.1f, 1.0f), 0.25f, 0.0f, 1};
             liquid->ApplyLayers();
         }},
        {"the liquid shows its symbols", [&] { liquid->showSymbols(true); }},
        {"the glass tilts", [&] { glass->transform()->localEulerAngles(Vector3(0, 0, 20)); }},
        {"the glass grows", [&] { glass->size(Vector2(0.8f, 1.8f)); }},
        {"the image fills further", [&] { image->fillAmount(0.4f); }},
        {"the image's group fades", [&] { group->alpha(0.5f); }},
        {"the label's text", [&] { text->text("Level 2"); }},
        {"the label's size", [&] { text->fontSize(24); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        check(what);
        // One thing is drawn and the other four are copied. Drawing more would still give a
        // correct batch, so only these counts show that copying happens.
        EXPECT_EQ(kept.drawnItems(), 1) << what;
        EXPECT_EQ(kept.copiedItems(), things - 1) << what;
        // A second frame without a change must draw nothing, which shows that the drawer now
        // compares against the new state and not the one before it.
        check(what + ", then nothing");
        EXPECT_EQ(kept.drawnItems(), 0) << what;
    }
}
