// Tests of Action identity, of Event dispatch over a copy of its list, and of handlers that
// outlive the scene object they were made for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base/Action.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {

// Actions are built from members, lambdas and free functions, then compared, called directly or
// dispatched through an Event, with a shared log showing who ran and in what order. Identity
// matters because an Event finds the handler to remove by equality. The later tests bind Actions
// to a scene component, fire them by several routes, destroy the component and fire them again to
// see that the call is skipped.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnA(int v) { log->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { log->push_back(name + ".B" + std::to_string(v)); }
    void OnConst(int) const {}
};

void FreeA(int) {}
void FreeB(int) {}

TEST(Action, EqualityTable) {
    std::vector<std::string> log;
    Listener x{&log, "x"};
    Listener y{&log, "y"};
    // Lambdas can't be compared, so identity comes from constructing the Action: a copy equals its
    // source, while two Actions built from the same lambda differ.
    auto lambda = [](int) {};
    const Action<int> lam1(lambda);
    const Action<int> lam1Copy = lam1;
    const Action<int> lam2(lambda);

    struct Row {
        const char* what;
        Action<int> a;
        Action<int> b;
        bool equal;
    };
    const Row rows[] = {
        {"same object and member",
         {&x, &Listener::OnA},
         Action<int>::Member(&x, &Listener::OnA),
         true},
        {"const member", {&x, &Listener::OnConst}, {&x, &Listener::OnConst}, true},
        {"other object", {&x, &Listener::OnA}, {&y, &Listener::OnA}, false},
        {"other member", {&x, &Listener::OnA}, {&x, &Listener::OnB}, false},
        {"lambda and its copy", lam1, lam1Copy, true},
        {"two Actions from one lambda", lam1, lam2, false},
        {"lambda and member", lam1, {&x, &Listener::OnA}, false},
        {"same free function", Action<int>(&FreeA), Action<int>(FreeA), true},
        {"other free function", Action<int>(&FreeA), Action<int>(&FreeB), false},
        {"empty and empty", {}, nullptr, true},
        {"empty and member", {}, {&x, &Listener::OnA}, false},
    };
    // Each row is compared both ways round, so equality must be symmetric, also between different
    // kinds such as a lambda and a member.
    for (const auto& r : rows) {
        EXPECT_EQ(r.a == r.b, r.equal) << r.what;
        EXPECT_EQ(r.b == r.a, r.equal) << r.what << " (reversed)";
    }
}

TEST(Action, CallsTargetAndEmptyDoesNothing) {
    std::vector<std::string> log;
    Listener x{&log, "x"};
    Action<int> member(&x, &Listener::OnB);
    member(4);
    member.Invoke(5);
    Action<int> empty;
    EXPECT_FALSE(empty);
    // The cast gives the null a function pointer type, so this goes through construction from a
    // function and not from a plain nullptr.
    EXPECT_FALSE(Action<int>(static_cast<void (*)(int)>(nullptr))) << "a null function is empty";
    EXPECT_TRUE(member);
    empty(1);
    empty.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"x.B4", "x.B5"}));
}

// The same handler may be registered twice and then runs twice. An empty Action isn't stored, so
// the count is 3 after four additions.
TEST(Event, CallsInOrderAndRemovesNewestMatch) {
    std::vector<std::string> log;
    Listener x{&log, "x"};
    Listener y{&log, "y"};
    Event<int> ev;
    ev += {&x, &Listener::OnA};
    ev += {&y, &Listener::OnA};
    ev += {&x, &Listener::OnA};
    ev += Action<int>();  // ignored
    EXPECT_EQ(ev.Count(), 3u);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A1", "y.A1", "x.A1"}));

    log.clear();
    // From x, y, x the last x is taken, leaving x, y. Removing the first instead would log y
    // before x.
    EXPECT_TRUE(ev.Remove({&x, &Listener::OnA}));
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A2", "y.A2"})) << "the later copy went";
    // Remove answers false when nothing matches and leaves the list as it was.
    EXPECT_FALSE(ev.Remove({&x, &Listener::OnB}));
    ev -= {&x, &Listener::OnA};
    ev -= {&y, &Listener::OnA};
    EXPECT_TRUE(ev.Empty());
    EXPECT_FALSE(ev.Remove({&y, &Listener::OnA}));
}

// The first dispatch walks the list self, second as it stood at the start, though self removes
// itself and adds late on the way. The change shows afterwards: the list is second, late, and the
// next dispatch runs those two.
TEST(Event, DispatchUsesListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Event<> ev;
    Action<> late([&] { log.push_back("late"); });
    // Declared empty first so that the lambda can capture it by reference; by the time the handler
    // runs, it holds the very Action that was registered and can remove it.
    Action<> self;
    self = Action<>([&] {
        log.push_back("self");
        ev -= self;  // takes itself off
        ev += late;
    });
    Action<> second([&] { log.push_back("second"); });
    ev += self;
    ev += second;
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "second"}));
    EXPECT_EQ(ev.Count(), 2u);
    log.clear();
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "late"}));
}

// Clear empties the list while a is running, yet b is still called because the dispatch under way
// keeps its own copy. The next dispatch would find nothing.
TEST(Event, HandlerRemovingALaterOneStillLetsItRunThisTime) {
    std::vector<std::string> log;
    Event<> ev;
    Action<> b([&] { log.push_back("b"); });
    Action<> a([&] {
        log.push_back("a");
        ev.Clear();
    });
    ev += a;
    ev += b;
    ev();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ev.Empty());
}

// ---- handlers of a destroyed component ----

class Hits : public Component {
  public:
    // The counter lives outside the component, so it can still be read after the component is
    // destroyed.
    int* hits = nullptr;
    void Hit() { ++*hits; }
};

// The ways an Action gets called: by itself, from an Event, or by a tween at its end or on its
// updates.
enum class Route { Direct, Listener, TweenComplete, TweenUpdate };

struct DeadTargetCase {
    const char* name;
    bool bound;  // Action::Bound(component, lambda) rather than (component, member)
    Route route;
};

class DeadTarget : public ::testing::TestWithParam<DeadTargetCase> {
  protected:
    static constexpr double kStep = 1.0 / 60.0;
    Engine engine;
    Event<> bus;
    // Initialised after engine because members are built in declaration order. It belongs to a
    // different object from the handler's component, so the tween still has its target once that
    // component is gone.
    Transform* mover = GameObject::Create("mover")->transform();

    // Sends `a` along the case's route: called, dispatched, or handed to a tween of `mover`
    // that is then played to its end.
    void Fire(const Action<>& a) {
        switch (GetParam().route) {
            case Route::Direct:
                a();
                return;
            case Route::Listener:
                // The parameter isn't used on this route; the bus must already hold the Action.
                bus.Invoke();
                return;
            case Route::TweenComplete:
            case Route::TweenUpdate: {
                // Fire runs twice per test, so x goes back to 0 to give the second tween a real
                // distance to cover.
                mover->localPosition(Vector3(0, 0, 0));
                Tween t = TweenEngine::Instance().LocalMoveX(mover, 1.0f, 0.05f);
                if (GetParam().route == Route::TweenComplete)
                    t.OnComplete(a);
                else
                    t.OnUpdate(a);
                while (t.IsActive()) engine.Step(kStep);
                EXPECT_EQ(mover->localPosition().x, 1.0f);
                return;
            }
        }
    }
};

TEST_P(DeadTarget, HandlerIsNeverCalledOnceItsComponentIsGone) {
    int hits = 0;
    Hits* h = GameObject::Create("listener")->AddComponent<Hits>();
    h->hits = &hits;
    Action<> a = GetParam().bound ? Action<>::Bound(h, [h] { h->Hit(); }) : Action<>(h, &Hits::Hit);
    bus += a;  // never taken off
    Fire(a);
    // An update handler may run several times per tween, so the later check compares with this
    // count and not with 1.
    const int whileAlive = hits;
    EXPECT_GT(whileAlive, 0);
    GameObject::Destroy(h->gameObject());
    engine.Step(kStep);
    Fire(a);  // under ASan a call would be a use after free
    EXPECT_EQ(hits, whileAlive);
}

// The last argument turns each case's name into the test name, so names must be unique and valid
// as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Routes, DeadTarget,
    ::testing::Values(DeadTargetCase{"MemberDirect", false, Route::Direct},
                      DeadTargetCase{"MemberListener", false, Route::Listener},
                      DeadTargetCase{"MemberTweenComplete", false, Route::TweenComplete},
                      DeadTargetCase{"MemberTweenUpdate", false, Route::TweenUpdate},
                      DeadTargetCase{"BoundDirect", true, Route::Direct},
                      DeadTargetCase{"BoundListener", true, Route::Listener},
                      DeadTargetCase{"BoundTweenComplete", true, Route::TweenComplete}),
    [](const auto& p) { return std::string(p.param.name); });

// Tying a handler to a component's lifetime must not change its equality: member handlers still
// match by object and member, and bound lambdas still match only their own copies.
TEST(Action, MemberHandlersOfLiveComponentsKeepTheirIdentity) {
    Engine engine;
    Hits* h = GameObject::Create("h")->AddComponent<Hits>();
    Hits* other = GameObject::Create("o")->AddComponent<Hits>();
    EXPECT_EQ(Action<>(h, &Hits::Hit), Action<>(h, &Hits::Hit));
    EXPECT_NE(Action<>(h, &Hits::Hit), Action<>(other, &Hits::Hit));
    auto lambda = [] {};
    const Action<> bound = Action<>::Bound(h, lambda);
    EXPECT_EQ(bound, bound);
    EXPECT_NE(bound, Action<>::Bound(h, lambda));
    int calls = 0;
    // The trailing parentheses call the new Action at once; with no owner the lambda is skipped.
    Action<>::Bound(nullptr, [&] { ++calls; })();
    EXPECT_EQ(calls, 0) << "a null owner is never alive";
}

}  // namespace
