// Tests of the component singletons on a real engine: made on first read, kept across scene
// loads, later copies removed whole, and the scene-bound variant.
#include <gtest/gtest.h>

#include <string>

#include "common/SingletonDontDestroy.h"
#include "common/SingletonNormal.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"

using namespace Game::Common;

namespace {

// Drives two self-registering components through scene loads and checks which copy Instance
// returns and which objects remain. A copy comes either from a scene builder or from the first
// read of Instance, and the first one registered stays the instance. Tests load a scene, step the
// engine so that removals take effect, then count objects by name. Scenes are registered again in
// SetUp because each test has its own engine. Tests that expect a first copy rely on nothing being
// left over from an earlier one.
constexpr double kStep = 1.0 / 60.0;

// Counts every creation step, the registered copy's and the refused ones'.
class Service : public SingletonDontDestroy<Service> {
  public:
    static inline int awakes = 0;
    int state = 0;
    // The base step runs first and decides whether this copy is kept. It returns normally for a
    // refused copy as well, so the counter rises for both.
    void Awake() override {
        SingletonDontDestroy::Awake();
        ++awakes;
    }
};

class Local : public SingletonNormal<Local> {
  public:
    int state = 0;
};

// Walks all live objects, so it finds children and roots alike, and a leftover duplicate shows as
// a count above the expected one.
int CountNamed(const std::string& name) {
    int n = 0;
    for (const auto& go : GameObject::All()) n += go->name() == name ? 1 : 0;
    return n;
}

// The scene builders below capture nothing, so they pass what they read to the test through these
// variables.
Service* readWhileBuilding = nullptr;
Local* localReadWhileBuilding = nullptr;

class Singletons : public ::testing::Test {
  protected:
    void SetUp() override {
        Service::awakes = 0;
        SceneManager::RegisterScene("Empty", [] { GameObject::Create("Floor"); });
        SceneManager::RegisterScene("WithService", [] {
            GameObject* go = GameObject::Create("PlacedService");
            // The child lets a test tell removal of the whole object from removal of the component
            // alone.
            GameObject::Create("Child", go->transform());
            go->AddComponent<Service>();
        });
        SceneManager::RegisterScene("ReadsServiceWhileBuilding", [] {
            GameObject::Create("Reader");
            readWhileBuilding = Service::Instance();
        });
        SceneManager::RegisterScene("ReadsLocalWhileBuilding", [] {
            GameObject::Create("Reader");
            localReadWhileBuilding = Local::Instance();
        });
        SceneManager::RegisterScene(
            "WithLocal", [] { GameObject::Create("PlacedLocal")->AddComponent<Local>(); });
    }
    Engine engine;
};

// The name is built from the class name and a suffix. The awake count of 1 after a step shows that
// the creation work is not repeated when the engine runs.
TEST_F(Singletons, FirstReadMakesOneObjectAndLaterReadsReuseIt) {
    EXPECT_EQ(CountNamed("Service_Singleton"), 0);
    Service* first = Service::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Service_Singleton");
    EXPECT_EQ(Service::Instance(), first);
    engine.Step(kStep);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(CountNamed("Service_Singleton"), 1);
    EXPECT_EQ(Service::awakes, 1);
}

// The state value proves it is the same component and not a new one under the same name. Two loads
// are made, so surviving just the first would not pass.
TEST_F(Singletons, RegisteredCopySurvivesSceneLoads) {
    Service* first = Service::Instance();
    first->state = 42;
    SceneManager::LoadScene("Empty");
    engine.Step(kStep);
    SceneManager::LoadScene("Empty");
    engine.Step(kStep);
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->state, 42);
    EXPECT_EQ(CountNamed("Service_Singleton"), 1);
}

TEST_F(Singletons, LaterCopyLosesItsWholeObjectAfterItsOwnCreationWork) {
    Service* first = Service::Instance();
    first->state = 7;
    SceneManager::LoadScene("WithService");
    // Creation work has already run when LoadScene returns, while the objects are counted only
    // after the next step.
    EXPECT_EQ(Service::awakes, 2) << "the refused copy still ran its own creation work";
    engine.Step(kStep);
    EXPECT_EQ(CountNamed("PlacedService"), 0);
    EXPECT_EQ(CountNamed("Child"), 0) << "the whole object went, children too";
    EXPECT_EQ(Service::Instance(), first);
    EXPECT_EQ(first->state, 7);
}

// No read comes before the load, so the placed copy registers first. Reading Instance then returns
// it and creates no separate object, and it also outlives the scene that built it.
TEST_F(Singletons, CopyPlacedFirstIsTheInstanceAndStays) {
    SceneManager::LoadScene("WithService");
    Service* placed = Service::Instance();
    EXPECT_EQ(placed->gameObject()->name(), "PlacedService");
    SceneManager::LoadScene("Empty");
    engine.Step(kStep);
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_EQ(CountNamed("Service_Singleton"), 0);
}

// A placed copy dies with its scene, and the next read builds a replacement on an object with
// another name. State does not carry over: 3 was set on the old copy and the new one starts at 0.
TEST_F(Singletons, NormalCopyEndsWithItsSceneAndIsMadeAgain) {
    SceneManager::LoadScene("WithLocal");
    Local* placed = Local::Instance();
    EXPECT_EQ(placed->gameObject()->name(), "PlacedLocal");
    placed->state = 3;
    SceneManager::LoadScene("Empty");
    engine.Step(kStep);
    EXPECT_EQ(CountNamed("PlacedLocal"), 0);
    Local* made = Local::Instance();
    EXPECT_EQ(made->gameObject()->name(), "Local_SingletonDestroy");
    EXPECT_EQ(made->state, 0);
    SceneManager::LoadScene("Empty");
    engine.Step(kStep);
    EXPECT_EQ(Local::Instance(), made) << "a made copy survives scene loads";
}

// A scene builder's read makes the copy before its Awake runs; that copy must keep itself.
TEST_F(Singletons, CopyMadeByAReadWhileASceneIsBuiltKeepsItself) {
    SceneManager::LoadScene("ReadsServiceWhileBuilding");
    SceneManager::LoadScene("ReadsLocalWhileBuilding");
    engine.Step(kStep);
    // Without these checks, a builder that never ran would leave null pointers for the comparisons
    // below.
    ASSERT_NE(readWhileBuilding, nullptr);
    ASSERT_NE(localReadWhileBuilding, nullptr);
    EXPECT_EQ(Service::Instance(), readWhileBuilding);
    EXPECT_EQ(Local::Instance(), localReadWhileBuilding);
    EXPECT_EQ(CountNamed("Service_Singleton"), 1);
    EXPECT_EQ(CountNamed("Local_SingletonDestroy"), 1);
}

}  // namespace
