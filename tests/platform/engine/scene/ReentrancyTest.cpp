// Callbacks that change the tree while the engine walks it: the walk stays consistent, every
// object ends in the state its flags say, and nothing is called twice.
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/tasks/FrameTask.h"

namespace {
// Checks that the engine copes with callbacks that edit the tree in the middle of a walk. A
// Meddler carries one action and fires it from a chosen callback, while recorders on a parent,
// child and grandchild log what is called. After two frames ExpectConsistent works out the active
// state anew from the flags and compares it with what the engine reports. Two smaller tests cover
// self-destruction in Awake and spawning in Update.
constexpr double kStep = 1.0 / 60.0;

// Runs `action` from the callback named `when`, once.
class Meddler : public Component {
  public:
    std::string when;
    std::function<void(Meddler*)> action;
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void Update() override { Maybe("Update"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }

  private:
    void Maybe(const char* what) {
        if (when != what || !action) return;
        // The action is taken out before it runs: it may trigger the same callback again, say by
        // SetActive from OnDisable, and that inner call must find nothing. The explicit null is
        // needed because a moved-from std::function has no promised state.
        auto a = std::move(action);
        action = nullptr;
        a(this);
    }
};

struct Tree {
    GameObject* parent;
    GameObject* child;
    GameObject* grandchild;
};

Tree MakeTree(CallLog* log, const std::string& when, std::function<void(Meddler*)> action,
              bool startInactive) {
    Tree t{};
    // Holds back the wake-ups until the function returns, so that when, action and the inactive
    // start are in place before the callbacks run.
    Engine::BuildScope scope;
    t.parent = GameObject::Create("parent");
    t.child = GameObject::Create("child", t.parent->transform());
    t.grandchild = GameObject::Create("grandchild", t.child->transform());
    auto* m = t.parent->AddComponent<Meddler>();
    m->when = when;
    m->action = std::move(action);
    t.parent->AddComponent<Recorder>(log, "p");
    t.child->AddComponent<Recorder>(log, "c");
    t.grandchild->AddComponent<Recorder>(log, "g");
    if (startInactive) t.parent->SetActive(false);
    return t;
}

void ExpectConsistent(const Tree& t) {
    // A member may be null after a destruction; its Ref then reads as empty and is passed over.
    for (Ref<GameObject> ref :
         {Ref<GameObject>(t.parent), Ref<GameObject>(t.child), Ref<GameObject>(t.grandchild)}) {
        GameObject* go = ref.Get();
        if (!go) continue;
        Transform* p = go->transform()->parent();
        // An object should be active if its own flag is set and its parent, if it has one, is
        // active in turn. A child with activeSelf true under an inactive parent gives false.
        bool should = go->activeSelf() && (!p || p->gameObject()->activeInHierarchy());
        EXPECT_EQ(go->activeInHierarchy(), should) << go->name();
        for (const auto& c : go->components()) {
            if (c.get() == go->transform()) continue;
            EXPECT_EQ(c->isActiveAndEnabled(), should && c->enabled()) << go->name();
        }
    }
}

TEST(Reentrancy, TreeEditsFromCallbacksLeaveConsistentState) {
    struct Case {
        const char* when;
        std::function<void(Tree&)> act;
        bool startInactive;
    };
    Tree* current = nullptr;
    auto run = [&](std::function<void(Tree&)> f) {
        return [&current, f](Meddler*) { f(*current); };
    };
    const Case cases[] = {
        {"OnEnable", [](Tree& t) { t.child->SetActive(false); }, true},
        {"OnEnable", [](Tree& t) { t.parent->SetActive(false); }, true},
        {"OnEnable", [](Tree& t) { t.grandchild->transform()->SetParent(nullptr); }, true},
        {"OnDisable", [](Tree& t) { t.parent->SetActive(true); }, false},
        {"OnDisable", [](Tree& t) { t.child->SetActive(false); }, false},
        {"Awake", [](Tree& t) { GameObject::Destroy(t.child); }, false},
        {"Awake", [](Tree& t) { t.child->AddComponent<Meddler>(); }, false},
        {"Start", [](Tree& t) { t.child->GetComponent<Recorder>()->enabled(false); }, false},
        {"Update", [](Tree& t) { GameObject::Destroy(t.parent); }, false},
        {"OnDestroy",
         [](Tree& t) {
             GameObject::Create("late", nullptr);
             (void)t;
         },
         false},
    };
    for (const auto& c : cases) {
        CallLog log;
        Engine engine;
        Tree t = MakeTree(&log, c.when, run(c.act), c.startInactive);
        current = &t;
        // Taken before the frames run, since some cases destroy part of the tree and the plain
        // pointers would not notice.
        Ref<GameObject> refs[] = {t.parent, t.child, t.grandchild};
        if (c.startInactive) t.parent->SetActive(true);
        engine.Step(kStep);
        // The OnDisable and OnDestroy cases need a push from outside, given after one frame so
        // that the tree has started by then.
        if (std::string(c.when) == "OnDisable") t.parent->SetActive(false);
        if (std::string(c.when) == "OnDestroy") GameObject::Destroy(t.parent);
        engine.Step(kStep);
        t.parent = refs[0].Get();
        t.child = refs[1].Get();
        t.grandchild = refs[2].Get();
        ExpectConsistent(t);
        // At most once and not exactly once, because a case may destroy or switch off an object
        // before a callback is due.
        for (const char* who : {"p", "c", "g"}) {
            std::string w = who;
            EXPECT_LE(log.Count(w + ".Awake"), 1) << c.when << " " << w;
            EXPECT_LE(log.Count(w + ".Start"), 1) << c.when << " " << w;
            EXPECT_LE(log.Count(w + ".OnDestroy"), 1) << c.when << " " << w;
        }
    }
}

TEST(Reentrancy, ComponentDestroyedInItsOwnAwakeGoesAtFrameEndWithoutHarmingOthers) {
    CallLog log;
    Engine engine;
    struct SelfDestruct : Component {
        // Destroy only marks the component here, so the pointer AddComponent returns is still good
        // for the Ref; the next step removes it.
        void Awake() override { GameObject::Destroy(this); }
    };
    GameObject* go = GameObject::Create("g");
    Ref<SelfDestruct> s = go->AddComponent<SelfDestruct>();
    go->AddComponent<Recorder>(&log, "r");
    engine.Step(kStep);
    EXPECT_FALSE(s);
    EXPECT_EQ(log.Count("r.Update"), 1);
}

TEST(Reentrancy, ObjectsMadeDuringUpdateStartNextFrame) {
    CallLog log;
    Engine engine;
    struct Spawner : Component {
        CallLog* log = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Recorder>(log, "s");
        }
    };
    GameObject::Create("g")->AddComponent<Spawner>()->log = &log;
    engine.Step(kStep);
    // The new recorder wakes at once inside Update but gets neither Start, Update nor LateUpdate
    // in the frame that made it.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    engine.Step(kStep);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update",
                                                     "s.LateUpdate"}));
}
}  // namespace
