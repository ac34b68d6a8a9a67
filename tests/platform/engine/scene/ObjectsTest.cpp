// Object queries and handles: components in children, Find, Ref identity, timed destruction,
// deferred tree edits, phase hooks, the errors that guard the frame, and which engine is current.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "Recorder.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/tasks/FrameTask.h"

namespace {
// Checks searches over the object tree, handles that outlive their target, delayed destruction,
// work put off or hooked into a frame, and coroutine tasks. The tests set up a few named objects,
// mostly step the engine by a fixed 1/60 s and read the result from ids, Refs or small vectors.
// The last suite and the last test keep several engines alive at once, to check which one the
// static calls reach while others are destroyed.
constexpr double kStep = 1.0 / 60.0;

struct Marker : Component {
    int id = 0;
};
// Derives from Marker, so a search for Marker must find it while a search for Special must skip
// plain Markers.
struct Special : Marker {};

TEST(Objects, ComponentQueriesWalkChildrenDepthFirst) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    a1->AddComponent<Marker>()->id = 1;
    b->AddComponent<Special>()->id = 2;
    // Added last yet expected first: ids follow the order of adding, while the result follows the
    // tree, a (3), a1 (1), b (2).
    a->AddComponent<Marker>()->id = 3;
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 3);
    std::vector<int> ids;
    for (Marker* m : root->GetComponentsInChildren<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(root->GetComponentInChildren<Special>()->id, 2);
    // The search upwards begins at the object itself, so a1 finds its own Marker 1 before the 3 on
    // its parent.
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, 1);
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());

    a->SetActive(false);
    // With a switched off, a and a1 drop out of the default search and b's Marker is the first
    // left; passing true brings them back.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 3);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);  // inactive objects are not found
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>()->id, 2);
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>(true).size(), 3u);
}

TEST(Objects, TagsLayersAndIds) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    EXPECT_EQ(a->tag(), "Untagged");
    b->tag("Collection");
    EXPECT_TRUE(b->CompareTag("Collection"));
    EXPECT_EQ(GameObject::FindWithTag("Collection"), b);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    b->layer(31);
    EXPECT_EQ(b->layer(), 31);
    EXPECT_THROW(b->layer(32), std::out_of_range);
}

TEST(Objects, RefsCompareByIdentityAndUpcast) {
    Engine engine;
    GameObject* go = GameObject::Create("g");
    Special* s = go->AddComponent<Special>();
    Ref<Special> rs = s;
    // A handle converts to one of a base type and still follows the same component, as the checks
    // after the destruction show.
    Ref<Component> rc = rs;
    EXPECT_EQ(rc.Get(), static_cast<Component*>(s));
    EXPECT_TRUE(rs == Ref<Special>(s));
    EXPECT_FALSE(Ref<Special>() == rs);
    EXPECT_TRUE(Ref<Special>() == nullptr);
    GameObject::Destroy(go);
    engine.Step(kStep);
    EXPECT_TRUE(rs == nullptr);
    EXPECT_FALSE(rc);
    // A new object in the freed slot does not revive old handles.
    GameObject* other = GameObject::Create("h");
    Ref<GameObject> ro = other;
    EXPECT_FALSE(rs);
    EXPECT_TRUE(ro);
}

TEST(Objects, DestroyAfterSecondsOfGameTime) {
    Engine engine;
    Ref<GameObject> go = GameObject::Create("g");
    GameObject::Destroy(go.Get(), 0.5f);
    // 0.5 s is 30 steps of 1/60 s: after 29 steps about 0.483 s have passed and the object lives,
    // the thirtieth step takes it.
    for (int i = 0; i < 29; ++i) engine.Step(kStep);
    EXPECT_TRUE(go);
    engine.Step(kStep);
    EXPECT_FALSE(go);
}

TEST(Objects, DeferRunsTreeEditsAfterTheDestructionWalk) {
    Engine engine;
    // A tree edit asked for from OnDestroy runs once the destruction walk is over.
    GameObject* shelter = GameObject::Create("shelter");
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* outsider = GameObject::Create("outsider");
    struct MovesOutsider : Component {
        Transform* what = nullptr;
        Transform* to = nullptr;
        void OnDestroy() override {
            // Captures copies of the two pointers instead of this, because the component is being
            // destroyed and may be gone when the call runs. The two Transforms belong to objects
            // that live on.
            Engine::Current().Defer([w = what, t = to] { w->SetParent(t); });
        }
    };
    auto* m = doomed->AddComponent<MovesOutsider>();
    m->what = outsider->transform();
    m->to = shelter->transform();
    GameObject::Destroy(doomed);
    engine.Step(kStep);
    EXPECT_EQ(outsider->transform()->parent(), shelter->transform());
}

TEST(Objects, PhaseHooksRunInFrameOrderAndCanRemoveThemselves) {
    Engine engine;
    std::vector<std::string> log;
    struct Ticker : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override { log->push_back("start"); }
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
    // Registered out of frame order, so the expected log can only come from the phases and not
    // from the order of adding.
    engine.AddPhaseHook(Phase::Draw, [&] { log.push_back("draw"); });
    engine.AddPhaseHook(Phase::Tweens, [&] { log.push_back("tweens"); });
    engine.AddPhaseHook(Phase::EndOfFrame, [&] { log.push_back("end"); });
    // Declared before the hook, since the lambda reads the id by reference; it is assigned once
    // AddPhaseHook returns, before the first step runs the hook.
    int once = 0;
    once = engine.AddPhaseHook(Phase::Input, [&] {
        log.push_back("input");
        engine.RemovePhaseHook(once);
    });
    GameObject::Create("t")->AddComponent<Ticker>()->log = &log;
    engine.Step(kStep);
    engine.Step(kStep);
    // The second frame has no "input", as the hook removed itself, and no "start", as Start runs
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"input", "start", "update", "tweens", "late", "draw",
                                             "end", "update", "tweens", "late", "draw", "end"}));
}

TEST(Objects, ErrorsGuardTheFrame) {
    Engine engine;
    EXPECT_THROW(engine.Step(std::nan("")), std::invalid_argument);
    EXPECT_THROW(engine.timeScale(-1.0f), std::invalid_argument);
    engine.AddPhaseHook(Phase::Input, [&] { engine.Step(kStep); });
    EXPECT_THROW(engine.Step(kStep), std::logic_error);
    // The throw must also end the frame: the engine may not go on believing it is inside one.
    EXPECT_FALSE(engine.inFrame());
    EXPECT_THROW(GameObject::Create("g")->transform()->enabled(false), std::logic_error);
}

struct Counter {
    int left;
    // Counter{3} answers true, true, false as left goes 2, 1, 0, so it holds the task for two
    // polls and frees it on the third.
    bool keepWaiting() { return --left > 0; }
};

// Notes the frame number whenever a wait ends. The parameters are copied into the coroutine, but
// the vector that frames points to has to outlive the task.
FrameTask Waits(std::vector<int>* frames, AsyncOperation op) {
    co_await Counter{3};
    frames->push_back(Time::frameCount());
    co_await WaitWhile{[] { return Time::frameCount() < 10; }};
    frames->push_back(Time::frameCount());
    co_await op;
    frames->push_back(Time::frameCount());
}

TEST(Objects, AnyKeepWaitingObjectAndAsyncOperationsCanBeAwaited) {
    Engine engine;
    SceneManager::RegisterScene("AwaitScene", [] { GameObject::Create("loaded"); });
    struct Holder : Component {};
    Holder* h = GameObject::Create("h")->AddComponent<Holder>();
    // The scene load would otherwise take h's object away, and with it the component the task was
    // started on.
    GameObject::DontDestroyOnLoad(h->gameObject());
    engine.asyncLoadFrames(2);
    std::vector<int> frames;
    engine.Step(kStep);
    h->StartTask(Waits(&frames, SceneManager::LoadSceneAsync("AwaitScene")));
    for (int i = 0; i < 12; ++i) engine.Step(kStep);
    // Polled from frame 2: it keeps waiting in frames 2 and 3 and lets go in 4; then until
    // frame 10; the load finished long before, and the next poll (frame 11) sees it done.
    EXPECT_EQ(frames, (std::vector<int>{4, 10, 11}));
    EXPECT_NE(GameObject::Find("loaded"), nullptr);
}

TEST(Objects, ExceptionInATaskEndsItAndReachesTheCaller) {
    Engine engine;
    struct Holder : Component {};
    Holder* h = GameObject::Create("h")->AddComponent<Holder>();
    // The lambda captures nothing, which matters for a coroutine: captures live in the lambda
    // object, whereas the parameter is copied into the coroutine itself.
    auto bad = [](int frames) -> FrameTask {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    // With 0 frames the task throws before its first wait, so StartTask passes the error on; with
    // 1 it waits once and the next Step throws.
    EXPECT_THROW(h->StartTask(bad(0)), std::runtime_error);
    h->StartTask(bad(1));
    EXPECT_THROW(engine.Step(kStep), std::runtime_error);
    EXPECT_EQ(h->runningTaskCount(), 0);
    engine.Step(kStep);  // the engine goes on
}

// Three engines made in order 0, 1, 2 and destroyed in `order`.
struct EngineOrderCase {
    const char* name;
    std::array<int, 3> order;
};

class EngineOrder : public ::testing::TestWithParam<EngineOrderCase> {};

TEST_P(EngineOrder, CurrentIsTheNewestAliveOrNone) {
    std::array<std::unique_ptr<Engine>, 3> engines;
    for (auto& e : engines) e = std::make_unique<Engine>();
    for (int k : GetParam().order) {
        engines[static_cast<std::size_t>(k)].reset();
        Engine* newest = nullptr;
        for (auto& e : engines)
            if (e) newest = e.get();
        // An assert, as the lines below use newest. With order {1, 2, 0} the current engine is 2,
        // then 0, then none.
        ASSERT_EQ(Engine::TryCurrent(), newest) << "after destroying engine " << k;
        if (!newest) continue;
        const std::size_t before = newest->objects().size();
        GameObject::Create("made");  // through the statics, into the current engine
        EXPECT_EQ(newest->objects().size(), before + 1);
        newest->Step(kStep);
    }
    EXPECT_THROW(Engine::Current(), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Orders, EngineOrder,
                         ::testing::Values(EngineOrderCase{"Order210", {2, 1, 0}},
                                           EngineOrderCase{"Order012", {0, 1, 2}},
                                           EngineOrderCase{"Order102", {1, 0, 2}},
                                           EngineOrderCase{"Order120", {1, 2, 0}},
                                           EngineOrderCase{"Order021", {0, 2, 1}},
                                           EngineOrderCase{"Order201", {2, 0, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Objects, AnEngineDestroyedOutOfOrderTearsDownItsOwnObjects) {
    struct SeesEngine : Component {
        // Holds the engine's address as a number, so it can be compared after that engine is gone
        // without using a dead pointer.
        std::uintptr_t* seen = nullptr;
        void OnDestroy() override { *seen = reinterpret_cast<std::uintptr_t>(&Engine::Current()); }
    };
    std::uintptr_t seen = 0;
    auto older = std::make_unique<Engine>();
    GameObject::Create("old")->AddComponent<SeesEngine>()->seen = &seen;
    const auto olderAddress = reinterpret_cast<std::uintptr_t>(older.get());
    Engine newer;
    // newer is current at this point; during the teardown older has to be current for its own
    // objects, and newer again afterwards.
    older.reset();
    EXPECT_EQ(seen, olderAddress);
    EXPECT_EQ(Engine::TryCurrent(), &newer);
    EXPECT_TRUE(newer.objects().empty());
}
}  // namespace
