// Tests of StateMachine<T>: construction, changes, going back, re-entry, replacement, unlocking.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/StateMachine.h"

namespace {

// Checks the order in which StateMachine exits, enters, remembers and notifies, by letting its
// states write to a shared log. Ctx is the context handed to the machine; Named appends a line to
// its log from the enter, exit and update hooks, and the small subclasses give the machine
// distinct classes to look states up by. The fixture enters A on construction, then registers B
// and a counting listener. Tests often clear the log first, so that the expected list holds just
// the steps under test.
struct Ctx {
    std::vector<std::string> log;
};

class Named : public State<Ctx> {
  public:
    explicit Named(std::string n) : name(std::move(n)) {}
    // Both context and _machine are used here, so the machine must have set them before it enters
    // a state. The log line comes before the throw, so a failing entry still leaves a trace, while
    // seenElapsed keeps its -1.
    void OnEnter() override {
        context->log.push_back(name + ".enter");
        if (throwOnEnter) throw std::runtime_error("enter failed");
        seenElapsed = _machine->elapsedTimeInState;
    }
    void OnExit() override { context->log.push_back(name + ".exit"); }
    void OnUpdate(float dt) override {
        context->log.push_back(name + ".update " + std::to_string(dt));
    }
    void OnInitialized() override {
        ++initialized;
        initializedWithContext = _context == context && context != nullptr && _machine != nullptr;
    }
    bool lockFlag() const { return _lock; }

    std::string name;
    int initialized = 0;
    bool initializedWithContext = false;
    bool throwOnEnter = false;
    float seenElapsed = -1.0f;
};

class A : public Named {
  public:
    explicit A(std::string n = "A") : Named(std::move(n)) {}
};
class B : public Named {
  public:
    B() : Named("B") {}
};
// Derives from A so that tests can tell a lookup by exact class from one that would accept a base
// class.
class SubA : public A {
  public:
    SubA() : A("SubA") {}
};

struct Counter {
    void Changed() { ++calls; }
    int calls = 0;
};

// The machine is declared last because its constructor enters A, which writes to ctx; both must
// exist by then.
class StateMachineTest : public ::testing::Test {
  protected:
    StateMachineTest() : a(std::make_shared<A>()), b(std::make_shared<B>()), machine(&ctx, a) {
        machine.AddState(b);
        machine.add_onStateChanged(Action<>(&counter, &Counter::Changed));
    }

    Ctx ctx;
    std::shared_ptr<A> a;
    std::shared_ptr<B> b;
    Counter counter;
    StateMachine<Ctx> machine;
};

using Log = std::vector<std::string>;

TEST_F(StateMachineTest, ConstructionEntersInitialStateWithoutNotifying) {
    EXPECT_EQ(ctx.log, Log{"A.enter"});
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_EQ(machine.previousState, nullptr);
    EXPECT_EQ(machine.elapsedTimeInState, 0.0f);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(a->initialized, 1);
    EXPECT_TRUE(a->initializedWithContext);
}

// The time is set to zero after OnEnter has run, and the listener is told once.
TEST_F(StateMachineTest, ChangeExitsEntersRemembersAndNotifies) {
    machine.Update(0.5f);
    ctx.log.clear();
    std::shared_ptr<B> entered = machine.ChangeState<B>();
    EXPECT_EQ(entered, b);
    EXPECT_EQ(ctx.log, (Log{"A.exit", "B.enter"}));
    EXPECT_EQ(machine.previousState, a);
    EXPECT_EQ(b->seenElapsed, 0.5f);  // OnEnter still sees the old state's time
    EXPECT_EQ(machine.elapsedTimeInState, 0.0f);
    EXPECT_EQ(counter.calls, 1);
}

// Going back does not swap the two states. From B it enters A and leaves previousState at A, so a
// second call enters A again instead of returning to B. Both count as changes, which with the
// first change to B makes three.
TEST_F(StateMachineTest, BackToPreviousKeepsNamingTheSameState) {
    machine.BackToPreviousState();  // nothing to go back to yet
    EXPECT_EQ(ctx.log, Log{"A.enter"});
    EXPECT_EQ(counter.calls, 0);

    machine.ChangeState<B>();
    ctx.log.clear();
    machine.Update(0.25f);
    machine.BackToPreviousState();
    EXPECT_EQ(ctx.log, (Log{"B.update 0.250000", "B.exit", "A.enter"}));
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_EQ(machine.previousState, a);
    EXPECT_EQ(machine.elapsedTimeInState, 0.0f);
    ctx.log.clear();
    machine.BackToPreviousState();
    EXPECT_EQ(ctx.log, (Log{"A.exit", "A.enter"}));
    EXPECT_EQ(counter.calls, 3);
}

TEST_F(StateMachineTest, ChangeToCurrentClassReentersSameObject) {
    ctx.log.clear();
    EXPECT_EQ(machine.ChangeState(typeid(A)), a);
    EXPECT_EQ(ctx.log, (Log{"A.exit", "A.enter"}));
    EXPECT_EQ(machine.previousState, a);
    EXPECT_EQ(counter.calls, 1);
}

// Registration is keyed by class, and the current state is held separately. The old object
// therefore gets the exit call and becomes previousState, although a lookup of A already finds the
// new one.
TEST_F(StateMachineTest, SecondStateOfAClassReplacesTheFirst) {
    auto a2 = std::make_shared<A>("A2");
    machine.AddState(a2);
    EXPECT_EQ(machine.CurrentState(), a);  // the replaced state stays current until a change
    machine.Update(0.1f);
    ctx.log.clear();
    machine.ChangeState<A>();
    EXPECT_EQ(ctx.log, (Log{"A.exit", "A2.enter"}));
    EXPECT_EQ(machine.CurrentState(), a2);
    EXPECT_EQ(machine.previousState, a);
}

// Clear resets Lock but leaves Locked as it was. It removes no registration, and it neither exits
// nor enters a state.
TEST_F(StateMachineTest, ClearOnlyUnlocksRegisteredStates) {
    a->Lock(true);
    b->Lock(true);
    b->Locked(true);
    machine.Clear();
    EXPECT_FALSE(a->Lock());
    EXPECT_FALSE(b->Lock());
    EXPECT_TRUE(b->Locked());
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_TRUE(machine.HasState<B>());
    EXPECT_EQ(ctx.log, Log{"A.enter"});
}

TEST_F(StateMachineTest, AddingAStateResetsItsFlags) {
    auto s = std::make_shared<SubA>();
    s->Lock(true);
    s->Locked(true);
    machine.AddState(s);
    EXPECT_FALSE(s->Lock());
    EXPECT_FALSE(s->Locked());
    EXPECT_EQ(s->initialized, 1);
    EXPECT_TRUE(s->initializedWithContext);
}

// The exit call and the update of previousState come before the lookup. After the exception the
// machine still names A as current although A has been exited, and no listener was told.
TEST_F(StateMachineTest, UnknownClassThrowsAfterExiting) {
    ctx.log.clear();
    EXPECT_THROW(machine.ChangeState<SubA>(), std::out_of_range);
    EXPECT_EQ(ctx.log, Log{"A.exit"});
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_EQ(machine.previousState, a);
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(StateMachineTest, FailingEnterStopsTheChange) {
    b->throwOnEnter = true;
    machine.Update(0.5f);
    EXPECT_THROW(machine.ChangeState<B>(), std::runtime_error);
    EXPECT_EQ(machine.elapsedTimeInState, 0.5f);
    EXPECT_EQ(counter.calls, 0);
}

// Neither registration nor the current state matches through a base class: Named is not found
// although all states here derive from it, and SubA does not count as A.
TEST_F(StateMachineTest, CurrentStateMatchesExactClassOnly) {
    machine.AddState(std::make_shared<SubA>());
    EXPECT_FALSE(machine.HasState<Named>());
    machine.ChangeState<SubA>();
    EXPECT_TRUE(machine.IsCurrentState<SubA>());
    EXPECT_FALSE(machine.IsCurrentState<A>());
    EXPECT_FALSE(machine.IsCurrentState(typeid(A)));
    EXPECT_TRUE(machine.IsCurrentState(typeid(SubA)));
}

TEST_F(StateMachineTest, UpdateAccumulatesTimeAndTicksCurrentState) {
    ctx.log.clear();
    machine.Update(0.25f);
    machine.Update(0.5f);
    EXPECT_EQ(machine.elapsedTimeInState, 0.75f);
    EXPECT_EQ(ctx.log, (Log{"A.update 0.250000", "A.update 0.500000"}));
}

// The handler passed here is a new object. It matches the registered one because both name the
// same counter and the same method.
TEST_F(StateMachineTest, NewlyMadeMemberHandlerRemovesTheListener) {
    machine.remove_onStateChanged(Action<>(&counter, &Counter::Changed));
    machine.ChangeState<B>();
    EXPECT_EQ(counter.calls, 0);
}

}  // namespace
