// Tests of Actor: it finds its abilities at creation and forwards the life cycle to the
// components that take each hook, in the object's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Actor.h"
#include "combat/BaseComponent.h"
#include "combat/HealthComponent.h"
#include "combat/IBrainComponent.h"
#include "combat/IDestroy.h"
#include "combat/IDisable.h"
#include "combat/IEnable.h"
#include "combat/IStart.h"
#include "combat/IUpdate.h"
#include "combat/MovementComponent.h"
#include "combat/StatsComponent.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::Combat {
namespace {

using Log = std::vector<std::string>;

// Takes every hook and writes down each call, with the actor it came from.
class Recorder : public BaseComponent,
                 public IEnable,
                 public IStart,
                 public IUpdate,
                 public IDisable,
                 public IDestroy {
  public:
    // Several recorders share one log, and the name prefix tells them apart, so a single
    // comparison checks both which hooks ran and how the recorders interleave.
    Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void AwakeComponent(IActor* actor) override {
        // The base call must come first: it sets _actor(), which Write compares with the actor
        // passed in.
        BaseComponent::AwakeComponent(actor);
        Write("awake", actor);
    }
    void EnableComponent(IActor* actor) override { Write("enable", actor); }
    void StartComponent(IActor* actor) override { Write("start", actor); }
    void UpdateComponent(float deltaTime) override {
        // to_string prints six decimals, so a step of 0.125 reads 0.125000 in the expected logs.
        log_->push_back(name_ + ".update " + std::to_string(deltaTime));
    }
    void DisableComponent(IActor* actor) override { Write("disable", actor); }
    void DestroyComponent(IActor* actor) override { Write("destroy", actor); }

  private:
    void Write(const char* what, IActor* actor) {
        // The suffix appears only on a mismatch, so the plain entries expected below also prove
        // that each of these hooks got the actor given at awake.
        log_->push_back(name_ + "." + what + (actor == _actor() ? "" : " (other actor)"));
    }
    Log* log_;
    std::string name_;
};

// Adds nothing of its own, so the actor can find it only through the types it derives from.
class Brain : public BaseComponent, public IBrainComponent {};

class ActorTest : public ::testing::Test {
  protected:
    ActorTest() { engine.maximumDeltaTime(0.125); }  // one long frame, taken whole
    void Step() { engine.Step(0.125); }

    Engine engine;
    Log log;
};

TEST_F(ActorTest, ForwardsTheLifeCycleToHookComponentsInOrder) {
    GameObject* go = nullptr;
    {
        // The scope holds back awakening until it closes, so the actor finds the recorder added
        // after it as well as the one before.
        Engine::BuildScope scope;
        go = GameObject::Create("hero");
        go->AddComponent<Recorder>(&log, "a");
        go->AddComponent<Actor>();
        go->AddComponent<Recorder>(&log, "b");
    }
    EXPECT_EQ(log, (Log{"a.awake", "b.awake", "a.enable", "b.enable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"a.start", "b.start", "a.update 0.125000", "b.update 0.125000"}));
    log.clear();
    // Switching takes effect within the call, with no frame stepped, and enabling again does not
    // repeat start.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"a.disable", "b.disable", "a.enable", "b.enable"}));
    log.clear();
    // Destroy waits for the end of the frame, so both recorders get one more update before disable
    // and destroy.
    Destroy(go);
    Step();
    EXPECT_EQ(log, (Log{"a.update 0.125000", "b.update 0.125000", "a.disable", "b.disable",
                        "a.destroy", "b.destroy"}));
}

TEST_F(ActorTest, ComponentsAddedLaterAreNotCalledAndDestroyedOnesAreSkipped) {
    // With no build scope the actor wakes inside AddComponent and gathers its hooks there, so it
    // misses the recorder added after it.
    GameObject* go = GameObject::Create("hero");
    auto* first = go->AddComponent<Recorder>(&log, "a");
    go->AddComponent<Actor>();
    go->AddComponent<Recorder>(&log, "late");
    EXPECT_EQ(log, (Log{"a.awake", "a.enable"}));
    Step();
    log.clear();
    Destroy(first);
    Step();  // destroyed at the end of this frame, after its update
    log.clear();
    // Neither recorder may be called now: the first is gone and the late one was never gathered.
    Step();
    EXPECT_EQ(log, Log{});
}

TEST_F(ActorTest, FindsTheFirstComponentOfEachAbility) {
    Actor* actor = nullptr;
    HealthComponent* health = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("hero");
        actor = go->AddComponent<Actor>();
        health = go->AddComponent<HealthComponent>();
        // A second component of the same kind must not displace the first from the slot.
        go->AddComponent<HealthComponent>();
        go->AddComponent<StatsComponent>();
    }
    EXPECT_EQ(actor->HealthComponent(), health);
    EXPECT_NE(actor->StatsComponent(), nullptr);
    EXPECT_EQ(actor->MovementComponent(), nullptr);
    EXPECT_EQ(actor->IBrainComponent(), nullptr);
    EXPECT_EQ(actor->StateComponent(), nullptr);
    EXPECT_EQ(actor->AnimComponent(), nullptr);
    EXPECT_EQ(health->_actor(), actor);
    EXPECT_EQ(actor->transform(), health->transform());
    EXPECT_FALSE(actor->IsDie());
    // IsDie is overloaded: with an argument it sets the flag, without one it reads it.
    actor->IsDie(true);
    EXPECT_TRUE(actor->IsDie());
}

TEST_F(ActorTest, BrainSlotHoldsAnObjectsOwnBrainClass) {
    Actor* actor = nullptr;
    Brain* brain = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("hero");
        actor = go->AddComponent<Actor>();
        brain = go->AddComponent<Brain>();
    }
    EXPECT_EQ(actor->IBrainComponent(), brain);
}

TEST_F(ActorTest, AbilitySlotReadsMissingOnceItsComponentIsDestroyed) {
    Actor* actor = nullptr;
    MovementComponent* movement = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* go = GameObject::Create("hero");
        actor = go->AddComponent<Actor>();
        movement = go->AddComponent<MovementComponent>();
    }
    // Shows that the slot was filled first; otherwise the null check at the end would also pass
    // for an actor that never found the component.
    EXPECT_EQ(actor->MovementComponent(), movement);
    Destroy(movement);
    Step();
    EXPECT_EQ(actor->MovementComponent(), nullptr);
}

}  // namespace
}  // namespace Game::Combat
