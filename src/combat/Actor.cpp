// Actor: gathering the hook arrays and ability slots, and forwarding the life cycle.
#include "combat/Actor.h"

#include "combat/IAnimComponent.h"
#include "combat/IBrainComponent.h"
#include "combat/IFinderComponent.h"
#include "combat/IHealthComponent.h"
#include "combat/IInputComponent.h"
#include "combat/IMovementComponent.h"
#include "combat/ISkillComponent.h"
#include "combat/IStateComponent.h"
#include "combat/IStatsComponent.h"
#include "combat/IStatusComponent.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/Time.h"

namespace Game::Combat {

namespace {

// Turns the engine's life-cycle calls on one scene object into hook calls on its sibling
// components. Awake takes a single snapshot of the components, sorts them by interface into the
// hook lists and picks one component for each ability slot. Later calls walk only those lists and
// never search the object again. A component that takes several interfaces appears in several
// lists and can fill several slots.
template <class I>
std::vector<InterfaceRef<I>> Gather(const std::vector<Component*>& components) {
    std::vector<InterfaceRef<I>> out;
    for (Component* c : components) {
        if (auto* i = dynamic_cast<I*>(c)) out.emplace_back(i);
    }
    return out;
}

// The first match in component order wins, so when two components take the same interface,
// reordering them changes which one the actor exposes.
template <class I>
I* First(const std::vector<Component*>& components) {
    for (Component* c : components) {
        if (auto* i = dynamic_cast<I*>(c)) return i;
    }
    return nullptr;
}

// Calls `call` on every live component of an array; the array may not change meanwhile, but a
// hook may destroy components, which only takes effect at the end of the frame.
template <class I, class F>
void Each(const std::vector<InterfaceRef<I>>& list, F&& call) {
    for (const auto& ref : list) {
        if (I* i = ref.Get()) call(i);
    }
}

}  // namespace

// The snapshot holds plain pointers and is used only within this call; what outlives it is stored
// as InterfaceRef.
void Actor::Awake() {
    const std::vector<Component*> components = GetComponents<Component>();
    AwakeComponents = Gather<IAwake>(components);
    EnableComponents = Gather<IEnable>(components);
    StartComponents = Gather<IStart>(components);
    UpdateComponents = Gather<IUpdate>(components);
    DisableComponents = Gather<IDisable>(components);
    DestroyComponents = Gather<IDestroy>(components);

    // These hooks run before the ability slots below are filled, so an AwakeComponent must not
    // rely on the actor's ability accessors. EnableComponent and later hooks can.
    Each(AwakeComponents, [this](IAwake* c) { c->AwakeComponent(this); });

    movementComponent = First<IMovementComponent>(components);
    inputComponent = First<IInputComponent>(components);
    brainComponent = First<Combat::IBrainComponent>(components);
    stateComponent = First<IStateComponent>(components);
    statsComponent = First<IStatsComponent>(components);
    statusComponent = First<IStatusComponent>(components);
    healthComponent = First<IHealthComponent>(components);
    skillComponent = First<ISkillComponent>(components);
    animComponent = First<IAnimComponent>(components);
    finderComponent = First<IFinderComponent>(components);
}

void Actor::OnEnable() {
    Each(EnableComponents, [this](IEnable* c) { c->EnableComponent(this); });
}

void Actor::Start() {
    Each(StartComponents, [this](IStart* c) { c->StartComponent(this); });
}

void Actor::Update() {
    // Read once, so each component gets the same step within a frame.
    const float dt = Time::deltaTime();
    Each(UpdateComponents, [dt](IUpdate* c) { c->UpdateComponent(dt); });
}

void Actor::OnDisable() {
    Each(DisableComponents, [this](IDisable* c) { c->DisableComponent(this); });
}

void Actor::OnDestroy() {
    Each(DestroyComponents, [this](IDestroy* c) { c->DestroyComponent(this); });
}

}  // namespace Game::Combat
