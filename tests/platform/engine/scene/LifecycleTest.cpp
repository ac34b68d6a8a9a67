// Life-cycle order proven by a recording component: load order, AddComponent on a live object,
// SetActive through the hierarchy, deferred destruction and Ref reading missing afterwards;
// builds and start batches that meet a throwing callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Recorder.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/SceneManager.h"

namespace {
// Drives small scenes through hand-stepped frames and compares the calls that Recorder components
// write into a CallLog with the order the engine has to keep. The plain tests create objects,
// change their state between steps and read the log or a Ref afterwards. Two parameterized suites,
// BuildFault and StartFault, make a builder or a callback throw, then check what is left and that
// the engine still steps. Objects come from static calls on the current engine, so an Engine has
// to exist before the first Create.
constexpr double kStep = 1.0 / 60.0;

// Compares the outermost positions of the call kinds instead of the whole log, so the order among
// the six components stays free while the phases may not overlap.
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
    // These start values let a kind that was not logged pass the two comparisons below: with no
    // Start entry, firstStart stays at 1 << 30 and lastStart at -1. The counts per component
    // further down are what prove the calls happened.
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
    // Starts at -1 so that an Awake that has not run can be told from one that read the default 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST(Lifecycle, BuildScopeHoldsAwakeUntilItCloses) {
    Engine engine;
    ReadsFieldInAwake* c = nullptr;
    {
        // The inner braces matter: Awake runs when the scope is destroyed at the closing brace,
        // after value has become 7. Without the scope it would run inside AddComponent and see 0.
        Engine::BuildScope scope;
        c = GameObject::Create("x")->AddComponent<ReadsFieldInAwake>();
        c->value = 7;
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 7);
}

// With no BuildScope open, AddComponent itself runs Awake and OnEnable before it returns; only
// Start waits for the next Step.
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
    // SetActive runs the overdue Awake and OnEnable before it returns; the check follows without a
    // step.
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
    // Parent comes before child, and "off" is not in the list because its own flag had already
    // made it inactive.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching off the parent changes only the effective state; the child's own flag stays true,
    // which is how it comes back with the parent.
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
        // Needed so that enabled(false) comes before the wake-up; outside a scope AddComponent
        // would already have run OnEnable.
        Engine::BuildScope scope;
        r = go->AddComponent<Recorder>(&log, "r");
        r->enabled(false);
    }
    engine.Step(kStep);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.Awake"}));
    // Start is still owed, because the first frame passed over the disabled component. It comes in
    // the next step, ahead of Update, and Awake is not run again.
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
    // The destruction walk calls OnDisable on parent and child first and only then OnDestroy on
    // both, so the subtree is already disabled when the first OnDestroy runs.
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
    // Get() hands back null for a dead Ref, while -> throws instead of dereferencing it.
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
    // Declared outside the block, like the log, because both are read after the engine is gone; a
    // Ref must answer without a living engine.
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
    // Nothing is left to start and Quiet has no Update, so this frame counts as idle.
    engine.Step(kStep);
    EXPECT_FALSE(engine.lastFrameActive());
    GameObject::Create("h")->AddComponent<Recorder>(&log, "r");
    engine.Step(kStep);
    // The second step is the one that counts: the first would be active for the Start alone, this
    // one only through the recorder's per-frame calls.
    engine.Step(kStep);
    EXPECT_TRUE(engine.lastFrameActive());
}

TEST(Lifecycle, SetParentWhileDestroyingThrowsAndNamesDefer) {
    Engine engine;
    // Moves its first child during the destruction walk, an edit the engine refuses; the exception
    // leaves OnDestroy and comes out of Step.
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
        // The message has to point to Defer, the call that postpones such an edit until the walk
        // is over.
        EXPECT_NE(std::string(e.what()).find("Defer"), std::string::npos);
    }
}

// Throws from the one callback it is told to.
class Faulty : public Component {
  public:
    enum When { kNever, kAwake, kOnEnable, kStart };
    // Must be set before the chosen callback runs: inside a build for kAwake and kOnEnable, at the
    // latest before the next step for kStart.
    When when = kNever;
    void Awake() override { Fail(kAwake, "Awake failed"); }
    void OnEnable() override { Fail(kOnEnable, "OnEnable failed"); }
    void Start() override { Fail(kStart, "Start failed"); }

  private:
    void Fail(When at, const char* what) const {
        if (when == at) throw std::runtime_error(what);
    }
};

struct BuildFaultCase {
    const char* name;
    bool scene;  // else a template
    Faulty::When when;
    bool builderThrows;
    // Text the caller must receive. In callback cases it has to equal Faulty's wording; in builder
    // cases Build throws this very string.
    const char* message;
};

class BuildFault : public ::testing::TestWithParam<BuildFaultCase> {
  protected:
    CallLog log;  // outlives the engine
    Engine engine;
    std::vector<Ref<GameObject>> made;

    // A root "a" with children "b" (a recorder, then the faulty component) and "c", and a new
    // recorder on the older object `old`, which the failed build must take off again.
    GameObject* Build(Transform* parent, GameObject* old) {
        const BuildFaultCase& c = GetParam();
        GameObject* a = GameObject::Create("fa", parent);
        a->AddComponent<Recorder>(&log, "a");
        GameObject* b = GameObject::Create("fb", a->transform());
        b->AddComponent<Recorder>(&log, "b");
        // Sits behind b's recorder on the same object, so the recorders of a and b wake before the
        // fault, while c and the addition to the old object would come after it.
        b->AddComponent<Faulty>()->when = c.when;
        GameObject* kid = GameObject::Create("fc", a->transform());
        kid->AddComponent<Recorder>(&log, "c");
        old->AddComponent<Recorder>(&log, "new-on-old");
        // Has to be filled before the throw below, or the check for dead objects would loop over
        // nothing.
        made = {a, b, kid};
        if (c.builderThrows) throw std::runtime_error(c.message);
        return a;
    }
};

TEST_P(BuildFault, ReachesTheCallerAndLeavesNothingOfTheBuild) {
    const BuildFaultCase& c = GetParam();
    GameObject* old = GameObject::Create("old");
    old->AddComponent<Recorder>(&log, "old");
    // Keeps the old object through LoadScene in the scene cases, so that only a wrong clean-up
    // could remove it.
    GameObject::DontDestroyOnLoad(old);
    log.entries.clear();
    try {
        // Both ways run the same Build: a scene passes no parent and ignores the returned root, a
        // template is handed the parent and returns the root.
        if (c.scene) {
            SceneManager::RegisterScene("FaultyScene", [&] { Build(nullptr, old); });
            SceneManager::LoadScene("FaultyScene");
        } else {
            Resources::Register("Tests/Faulty", [&](Transform* p) { return Build(p, old); });
            Resources::Load("Tests/Faulty").Instantiate();
        }
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    for (const Ref<GameObject>& go : made) EXPECT_FALSE(go);
    EXPECT_EQ(GameObject::Find("fa"), nullptr);
    ASSERT_TRUE(Ref<GameObject>(old));
    EXPECT_EQ(old->GetComponents<Recorder>().size(), 1u);
    // What woke was put to rest again; the rest never woke.
    for (const char* who : {"a", "b", "c", "new-on-old", "old"}) {
        const std::string w = who;
        // Equal counts cover both outcomes: in SceneAwake, "a" has 1 and 1, while "c" has 0 and 0.
        EXPECT_EQ(log.Count(w + ".Awake"), log.Count(w + ".OnDestroy")) << w;
        EXPECT_EQ(log.Count(w + ".OnEnable"), log.Count(w + ".OnDisable")) << w;
    }
    const bool callbackFault = !c.builderThrows;
    EXPECT_EQ(log.Count("a.Awake"), callbackFault ? 1 : 0);
    // b's recorder gets its OnEnable even when Faulty throws in Awake, so Awake and OnEnable run
    // as a pair per component, not in two passes over the build.
    EXPECT_EQ(log.Count("b.OnEnable"), callbackFault ? 1 : 0);
    for (const char* untouched : {"c.Awake", "new-on-old.Awake", "old.OnDisable"})
        EXPECT_EQ(log.IndexOf(untouched), -1) << untouched;
    engine.Step(kStep);
    for (const char* who : {"a", "b", "c", "new-on-old"})
        EXPECT_EQ(log.Count(std::string(who) + ".Start"), 0) << who;
    EXPECT_EQ(log.Count("old.Update"), 1);
    // An add after the failure is active right away, so the throw did not leave the engine holding
    // back wake-ups.
    EXPECT_TRUE(old->AddComponent<Recorder>(&log, "later")->isActiveAndEnabled());
}

// Crosses the two ways to build with the three faults, 2 x 3 = 6 cases. The name field becomes
// part of the test name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SceneAndTemplate, BuildFault,
    ::testing::Values(
        BuildFaultCase{"SceneAwake", true, Faulty::kAwake, false, "Awake failed"},
        BuildFaultCase{"SceneOnEnable", true, Faulty::kOnEnable, false, "OnEnable failed"},
        BuildFaultCase{"SceneBuilder", true, Faulty::kNever, true, "builder failed"},
        BuildFaultCase{"TemplateAwake", false, Faulty::kAwake, false, "Awake failed"},
        BuildFaultCase{"TemplateOnEnable", false, Faulty::kOnEnable, false, "OnEnable failed"},
        BuildFaultCase{"TemplateBuilder", false, Faulty::kNever, true, "builder failed"}),
    [](const auto& p) { return std::string(p.param.name); });

// A failed template inside a builder that catches it: the outer build goes on without it.
TEST(Lifecycle, FailedInnerTemplateLeavesTheOuterBuildWhole) {
    CallLog log;
    Engine engine;
    Resources::Register("Tests/FaultyInner", [&](Transform* p) {
        GameObject* go = GameObject::Create("inner", p);
        go->AddComponent<Recorder>(&log, "inner");
        throw std::runtime_error("inner failed");
        // Not reached, but it gives the lambda its GameObject* return type; with the throw alone
        // that would be deduced as void.
        return go;
    });
    {
        // Still open while the inner template fails and is cleaned up, so "outer" wakes only when
        // this scope closes.
        Engine::BuildScope scope;
        GameObject::Create("outer")->AddComponent<Recorder>(&log, "outer");
        EXPECT_THROW(Resources::Load("Tests/FaultyInner").Instantiate(), std::runtime_error);
    }
    EXPECT_EQ(GameObject::Find("inner"), nullptr);
    EXPECT_NE(GameObject::Find("outer"), nullptr);
    // The inner recorder left no entry at all: its builder threw before the wake-up, so there was
    // no Awake to undo.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"outer.Awake", "outer.OnEnable"}));
}

// Start throws for the components at `throwers` among four of one start batch.
struct StartFaultCase {
    const char* name;
    // Indices from 0 to 3 in order of creation. The list must not be empty, as the test subtracts
    // one from its size.
    std::vector<int> throwers;
};

class StartFault : public ::testing::TestWithParam<StartFaultCase> {};

TEST_P(StartFault, OthersStartAndEveryoneTicksAndTheFirstErrorReachesTheCaller) {
    const StartFaultCase& c = GetParam();
    CallLog log;
    Engine engine;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("s" + std::to_string(i));
        bool throws = std::find(c.throwers.begin(), c.throwers.end(), i) != c.throwers.end();
        // Faulty goes on ahead of the recorder, so the recorder's Start on the same object comes
        // after the throw and must still happen. Setting when after AddComponent is in time,
        // because Start waits for the step.
        if (throws) go->AddComponent<Faulty>()->when = Faulty::kStart;
        go->AddComponent<Recorder>(&log, "r" + std::to_string(i));
    }
    // Collects the errors logged during the step: with throwers {1, 2} the first is thrown and 2 -
    // 1 = 1 is logged, with {0} none is.
    Debug::Capture capture(true);
    EXPECT_THROW(engine.Step(kStep), std::runtime_error);
    // Every error but the first is logged, none is lost.
    EXPECT_EQ(capture.errors().size(), c.throwers.size() - 1);
    engine.Step(kStep);
    for (int i = 0; i < 4; ++i) {
        const std::string r = "r" + std::to_string(i);
        EXPECT_EQ(log.Count(r + ".Start"), 1) << r;
        // Two steps but one Update: the frame whose start batch failed ended before its update
        // phase.
        EXPECT_EQ(log.Count(r + ".Update"), 1) << r;
    }
    EXPECT_NO_THROW(engine.Step(kStep));  // Start is not tried again
}

INSTANTIATE_TEST_SUITE_P(Batch, StartFault,
                         ::testing::Values(StartFaultCase{"First", {0}},
                                           StartFaultCase{"Middle", {2}},
                                           StartFaultCase{"Last", {3}},
                                           StartFaultCase{"Two", {1, 2}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The thrower itself keeps its place: it ticks from the next frame on.
TEST(Lifecycle, ComponentWhoseStartThrowsStillTicks) {
    Engine engine;
    struct Ticks : Faulty {
        int updates = 0;
        void Update() override { ++updates; }
    };
    Ticks* t = GameObject::Create("t")->AddComponent<Ticks>();
    t->when = Faulty::kStart;
    EXPECT_THROW(engine.Step(kStep), std::runtime_error);
    engine.Step(kStep);
    engine.Step(kStep);
    // Three steps ran, but the first ended in the throw from Start, so only the last two reached
    // Update.
    EXPECT_EQ(t->updates, 2);
}
}  // namespace
