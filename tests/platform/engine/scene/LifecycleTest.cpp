// Life-cycle order proven by a recording component: load order, AddComponent on a live object,
// SetActive through the hierarchy, deferred destruction and Ref reading missing afterwards.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/SceneManager.h"

namespace {
constexpr double kStep = 1.0 / 60.0;

TEST(Lifecycle, SceneLoadRunsEveryAwakeThenEveryStartThenUpdates) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    SceneManager::RegisterScene("LifecycleScene", [&] {
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("o" + std::to_string(i));
            go->AddComponent<Recorder>(&log, "a" + std::to_string(i));
            GameObject* child = GameObject::Create("c" + std::to_string(i), go->transform());
            child->AddComponent<Recorder>(&log, "b" + std::to_string(i));
        }
    });
    SceneManager::LoadScene("LifecycleScene");
    ASSERT_EQ(log.entries.size(), 12u);  // Awake + OnEnable for six components, nothing else
    engine.Step(kStep);
    int lastAwake = -1, firstStart = 1 << 30, lastStart = -1, firstUpdate = 1 << 30;
    for (int i = 0; i < static_cast<int>(log.entries.size()); ++i) {
        const std::string& e = log.entries[static_cast<std::size_t>(i)];
        if (e.ends_with(".Awake") || e.ends_with(".OnEnable")) lastAwake = i;
        if (e.ends_with(".Start")) firstStart = std::min(firstStart, i), lastStart = i;
        if (e.ends_with(".Update")) firstUpdate = std::min(firstUpdate, i);
    }
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(lastStart, firstUpdate);
    for (const char* who : {"a0", "a1", "a2", "b0", "b1", "b2"}) {
        std::string w = who;
        EXPECT_EQ(log.Count(w + ".Awake"), 1) << w;
        EXPECT_EQ(log.Count(w + ".Start"), 1) << w;
        EXPECT_EQ(log.Count(w + ".Update"), 1) << w;
        EXPECT_LT(log.IndexOf(w + ".Awake"), log.IndexOf(w + ".OnEnable")) << w;
        EXPECT_LT(log.IndexOf(w + ".Update"), log.IndexOf(w + ".LateUpdate")) << w;
    }
}

// Fields set after AddComponent inside a build are in place when Awake runs.
class ReadsFieldInAwake : public Component {
  public:
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST(Lifecycle, BuildScopeHoldsAwakeUntilItCloses) {
    Engine engine;
    ReadsFieldInAwake* c = nullptr;
    {
        Engine::BuildScope scope;
        c = GameObject::Create("x")->AddComponent<ReadsFieldInAwake>();
        c->value = 7;
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 7);
}

TEST(Lifecycle, AddComponentOnLiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* go = GameObject::Create("live");
    engine.Step(kStep);
    go->AddComponent<Recorder>(&log, "r");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Step(kStep);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                     "r.LateUpdate"}));
}

TEST(Lifecycle, AddComponentOnInactiveObjectWaitsForActivation) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* go = GameObject::Create("sleeper");
    go->SetActive(false);
    go->AddComponent<Recorder>(&log, "r");
    engine.Step(kStep);
    EXPECT_TRUE(log.entries.empty());
    go->SetActive(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(Lifecycle, SetActiveRunsThroughTheActiveHierarchy) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    GameObject* off = GameObject::Create("off", parent->transform());
    parent->AddComponent<Recorder>(&log, "p");
    child->AddComponent<Recorder>(&log, "c");
    off->AddComponent<Recorder>(&log, "off");
    off->SetActive(false);  // OnDisable of "off" here
    engine.Step(kStep);
    log.entries.clear();

    parent->SetActive(false);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine.Step(kStep);  // nothing ticks
    EXPECT_EQ(log.entries.size(), 2u);

    log.entries.clear();
    parent->SetActive(true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    log.entries.clear();
    engine.Step(kStep);  // started already: no second Start
    EXPECT_EQ(log.Count("p.Start"), 0);
    EXPECT_EQ(log.Count("p.Update"), 1);
    EXPECT_EQ(log.Count("off.Update"), 0);
}

TEST(Lifecycle, DisabledComponentGetsAwakeButNoEnableOrStart) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* go = GameObject::Create("g");
    Recorder* r = nullptr;
    {
        Engine::BuildScope scope;
        r = go->AddComponent<Recorder>(&log, "r");
        r->enabled(false);
    }
    engine.Step(kStep);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake"}));
    r->enabled(true);
    engine.Step(kStep);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                     "r.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    parent->AddComponent<Recorder>(&log, "p");
    Recorder* cr = child->AddComponent<Recorder>(&log, "c");
    Ref<GameObject> parentRef = parent;
    Ref<Recorder> childRef = cr;
    engine.Step(kStep);

    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef);  // alive until the end of the frame
    EXPECT_EQ(log.Count("p.OnDisable"), 0);
    log.entries.clear();
    engine.Step(kStep);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_TRUE(childRef == nullptr);
    // The doomed objects still ticked in that frame, then went down in order.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate",
                                                     "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                                                     "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    EXPECT_THROW(childRef->enabled(), std::logic_error);
}

TEST(Lifecycle, DestroyComponentKeepsTheObject) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject* go = GameObject::Create("g");
    Ref<Recorder> r = go->AddComponent<Recorder>(&log, "r");
    GameObject::Destroy(r.Get());
    engine.Step(kStep);
    EXPECT_FALSE(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(log.entries.back(), "r.OnDestroy");
    EXPECT_THROW(GameObject::Destroy(go->transform()), std::logic_error);
}

TEST(Lifecycle, EngineTeardownDisablesAndDestroysEverything) {
    CallLog log;
    Ref<GameObject> ref;
    {
        Engine engine;
        GameObject* go = GameObject::Create("g");
        go->AddComponent<Recorder>(&log, "r");
        ref = go;
        engine.Step(kStep);
        log.entries.clear();
    }
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

TEST(Lifecycle, PauseAndQuitReachAwakenedComponents) {
    CallLog log;  // outlives the engine, whose teardown still logs
    Engine engine;
    GameObject::Create("g")->AddComponent<Recorder>(&log, "r");
    log.entries.clear();
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Pause", "r.Resume", "r.Quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

// Only overrides of Update tick; a component without one costs nothing per frame.
class Quiet : public Component {};
TEST(Lifecycle, IdleFramesAreReportedAsIdle) {
    CallLog log;
    Engine engine;
    GameObject::Create("g")->AddComponent<Quiet>();
    engine.Step(kStep);  // the start phase ran
    EXPECT_TRUE(engine.lastFrameActive());
    engine.Step(kStep);
    EXPECT_FALSE(engine.lastFrameActive());
    GameObject::Create("h")->AddComponent<Recorder>(&log, "r");
    engine.Step(kStep);
    engine.Step(kStep);
    EXPECT_TRUE(engine.lastFrameActive());
}

TEST(Lifecycle, SetParentWhileDestroyingThrowsAndNamesDefer) {
    Engine engine;
    struct Reparents : Component {
        Transform* target = nullptr;
        void OnDestroy() override { transform()->GetChild(0)->SetParent(target); }
    };
    GameObject* keep = GameObject::Create("keep");
    GameObject* doomed = GameObject::Create("doomed");
    GameObject::Create("kid", doomed->transform());
    doomed->AddComponent<Reparents>()->target = keep->transform();
    GameObject::Destroy(doomed);
    try {
        engine.Step(kStep);
        FAIL() << "expected a throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Defer"), std::string::npos);
    }
}
}  // namespace
