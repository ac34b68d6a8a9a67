// The frame's draw list: per camera the visible renderers of the layers it sees, bottom first
// by sorting layer and order, mapped to screen pixels; the render phase's place in the frame;
// textures that count their changes and sprites with borders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/FrameTask.h"

namespace {

// Builds small scenes, asks DrawList::Build for a snapshot and compares the items of each camera
// by name, order, mapping and colour. Build reads the scene as it stands when called, so a test
// changes the scene first and builds again to see the effect. Lists can be built without stepping
// the engine; steps are used where time must pass or a queued destroy must run. The later tests
// stand apart from the fixture and cover phase order, the texture's change counter and the limits
// on sprite borders.
class DrawListTest : public ::testing::Test {
  protected:
    DrawListTest() {
        Screen::SetResolution(1000, 2000);
        GameObject* go = GameObject::Create("camera");
        go->transform()->position(Vector3(0, 0, -10));
        camera = go->AddComponent<Camera>();
        camera->orthographic(true);
        camera->orthographicSize(10.0f);  // 100 pixels per unit
    }
    // The two layers are unrelated: `layer` is the sorting layer that decides the drawing order,
    // while `objectLayer` is the bit number tested against a camera's culling mask.
    MeshRenderer* Mesh(const char* name, int layer, int order, int objectLayer = 0) {
        auto* m = GameObject::Create(name)->AddComponent<MeshRenderer>();
        m->sortingLayerID(layer);
        m->sortingOrder(order);
        m->gameObject()->layer(objectLayer);
        return m;
    }
    // Keeps the order of the items, so a comparison with its result checks the sorting as well as
    // which renderers are listed.
    std::vector<std::string> Names(const CameraDrawList& view) {
        std::vector<std::string> out;
        for (const WorldDrawItem& item : view.items)
            out.push_back(item.renderer->gameObject()->name());
        return out;
    }

    // Initialised before the constructor's body runs, so the screen size and the camera set up
    // there belong to this engine.
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(DrawListTest, SortsByLayerThenOrderThenAgeAndSkipsHiddenRenderers) {
    Mesh("late", 0, 3);
    Mesh("front", 1, -5);
    Mesh("back", 0, -1);
    Mesh("tie", 0, 3);
    // The two ways to hide a renderer: switching off the component itself, and deactivating the
    // object that carries it.
    Mesh("off", 0, 0)->enabled(false);
    Mesh("inactive", 0, 0)->gameObject()->SetActive(false);
    DrawList list = DrawList::Build();
    ASSERT_EQ(list.cameras.size(), 1u);
    // The sorting layer outweighs the order, so "front" comes last in spite of its -5. "late" and
    // "tie" share layer 0 and order 3, and the one created first is drawn first.
    EXPECT_EQ(Names(list.cameras[0]), (std::vector<std::string>{"back", "late", "tie", "front"}));
}

TEST_F(DrawListTest, EachCameraSeesOnlyTheLayersOfItsCullingMask) {
    Mesh("world", 0, 0, 0);
    Mesh("ui", 0, 0, 5);
    auto* second = GameObject::Create("second")->AddComponent<Camera>();
    // The cameras are listed by rising depth, which puts this one after the fixture's camera and
    // fixes the indices used below.
    second->depth(1);
    second->cullingMask(1 << 5);
    // The complement of the other mask: every layer but 5, so neither mesh shows up in both lists.
    camera->cullingMask(~(1 << 5));
    DrawList list = DrawList::Build();
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].camera, camera);
    EXPECT_EQ(Names(list.cameras[0]), std::vector<std::string>{"world"});
    EXPECT_EQ(Names(list.cameras[1]), std::vector<std::string>{"ui"});
}

TEST_F(DrawListTest, MapsLocalUnitsToScreenPixelsAndCarriesTheColour) {
    MeshRenderer* m = Mesh("tilted", 0, 0);
    m->transform()->position(Vector3(2, 1, 0));
    m->transform()->localEulerAngles(Vector3(0, 0, 90));
    m->material().color(Color(0.5f, 0.25f, 1, 1));
    auto* s = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    s->sprite(Sprite::Create(std::make_shared<Texture2D>(4, 4)));
    s->color(Color(1, 1, 1, 0.5f));
    s->material().color(Color(0.5f, 0.5f, 0.5f, 1));
    DrawList list = DrawList::Build();
    const auto& items = list.cameras[0].items;
    ASSERT_EQ(items.size(), 2u);
    // The typed accessors answer null when the item's renderer is of another kind, so they also
    // tell the kinds apart.
    EXPECT_EQ(items[0].mesh(), m);
    EXPECT_EQ(items[0].liquid(), nullptr);
    // (0, 0) local is (2, 1) in the world: 200, 100 pixels off the screen's centre (500, 1000).
    Vector2 o = items[0].toScreen.Apply(Vector2(0, 0));
    EXPECT_NEAR(o.x, 700.0f, 1e-3f);
    EXPECT_NEAR(o.y, 1100.0f, 1e-3f);
    // After the quarter turn, local (1, 0) is (2, 2) in the world, 100 pixels above the origin's
    // place; screen y grows upwards.
    Vector2 up = items[0].toScreen.Apply(Vector2(1, 0));  // local right points up now
    EXPECT_NEAR(up.x, 700.0f, 1e-3f);
    EXPECT_NEAR(up.y, 1200.0f, 1e-3f);
    EXPECT_EQ(items[0].color, Color(0.5f, 0.25f, 1, 1));
    // The sprite's own colour and its material's are multiplied channel by channel: 1 * 0.5 for
    // red, green and blue, and 0.5 * 1 for alpha.
    EXPECT_EQ(items[1].color, Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(DrawListTest, ListsParticlesOnlyWhileSomeAreOutAndNotEmptySprites) {
    GameObject* go = GameObject::Create("sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Keeps the system from starting by itself, so the particles are just the three from Emit.
    ps->main().playOnAwake = false;
    ps->main().startLifetime = 0.1f;
    go->AddComponent<ParticleSystemRenderer>();
    GameObject::Create("blank")->AddComponent<SpriteRenderer>();
    // Neither object has anything to draw: one system has no live particles and the other renderer
    // has no sprite. Both are active, so being enabled is not enough to be listed.
    EXPECT_TRUE(DrawList::Build().cameras[0].items.empty());
    ps->Emit(3);
    DrawList list = DrawList::Build();
    ASSERT_EQ(list.cameras[0].items.size(), 1u);
    EXPECT_EQ(list.cameras[0].items[0].particles()->system(), ps);
    // One frame outlasts the 0.1 s lifetime, and the item goes although its renderer is still
    // there.
    engine.Step(0.2);
    EXPECT_TRUE(DrawList::Build().cameras[0].items.empty());
}

TEST_F(DrawListTest, ForgetsDestroyedRenderers) {
    MeshRenderer* m = Mesh("gone", 0, 0);
    Mesh("kept", 0, 0);
    GameObject::Destroy(m->gameObject());
    // Destroy only queues the object; the frame carries it out. From here on `m` dangles and must
    // not be used.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(Names(DrawList::Build().cameras[0]), std::vector<std::string>{"kept"});
}

TEST(RenderPhase, RunsAfterTheEnginesPreparationAndBeforeEndOfFrameTasks) {
    Engine engine;
    std::vector<std::string> log;
    // Registered in a different order from the one expected, so the log shows that the phase
    // decides and not the order of registration.
    engine.AddPhaseHook(Phase::Render, [&] { log.push_back("render"); });
    engine.AddPhaseHook(Phase::Draw, [&] { log.push_back("draw"); });
    engine.AddPhaseHook(Phase::EndOfFrame, [&] { log.push_back("end"); });
    engine.Step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"draw", "render", "end"}));
}

TEST(Texture2DVersion, EveryChangeOfThePixelsCounts) {
    Texture2D t(2, 2);
    const auto v0 = t.version();
    t.SetPixel(0, 0, Color::red());
    t.Fill(Color::blue());
    t.SetPixels(std::vector<Color>(4, Color::green()));
    // One count per call, not per pixel: Fill and SetPixels each touch four pixels and add 1.
    EXPECT_EQ(t.version(), v0 + 3);
    EXPECT_EQ(t.GetPixel(1, 1), Color::green());
    // Three colours for four pixels are refused before the change is counted, so the version stays
    // put.
    EXPECT_THROW(t.SetPixels(std::vector<Color>(3)), std::invalid_argument);
    EXPECT_EQ(t.version(), v0 + 3);
}

TEST(SpriteBorders, KeptWhenTheyFitAndRefusedOtherwise) {
    auto tex = std::make_shared<Texture2D>(32, 16);
    // Opposite borders share a side: 8 + 8 fits the width of 32, and 4 + 4 fits the height of 16.
    auto s = Sprite::Create(tex, Rect(0, 0, 32, 16), {0.5f, 0.5f}, 100.0f, "", {8, 4, 8, 4});
    EXPECT_EQ(s->border(), (SpriteBorder{8, 4, 8, 4}));
    EXPECT_TRUE(s->border().any());
    EXPECT_FALSE(Sprite::Create(tex)->border().any());
    // A negative border, then sums one pixel too large: 20 + 13 = 33 against a width of 32, and 10
    // + 7 = 17 against a height of 16.
    for (SpriteBorder bad :
         {SpriteBorder{-1, 0, 0, 0}, SpriteBorder{20, 0, 13, 0}, SpriteBorder{0, 10, 0, 7}})
        EXPECT_THROW(Sprite::Create(tex, Rect(0, 0, 32, 16), {0.5f, 0.5f}, 100.0f, "", bad),
                     std::invalid_argument);
}

}  // namespace
