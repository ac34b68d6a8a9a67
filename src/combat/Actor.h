// Actor: a character made of components on one scene object. It finds its ability components
// once, at its creation, and hands every engine life-cycle call on to the components that take
// the matching hook, so the abilities themselves take no engine calls.
#pragma once

#include <vector>

#include "combat/IActor.h"
#include "combat/IAwake.h"
#include "combat/IDestroy.h"
#include "combat/IDisable.h"
#include "combat/IEnable.h"
#include "combat/IStart.h"
#include "combat/IUpdate.h"
#include "combat/InterfaceRef.h"
#include "platform/engine/scene/Component.h"

namespace Game::Combat {

// Hooks run in the order the object lists its components. Components added after the actor's
// creation are not called, and a destroyed one is skipped.
class Actor : public Component, public IActor {
  public:
    Transform* transform() const override { return Component::transform(); }
    bool IsDie() const override { return isDie; }
    void IsDie(bool value) override { isDie = value; }
    // Each ability: the first component of the object taking that interface, or nullptr.
    IMovementComponent* MovementComponent() const override { return movementComponent.Get(); }
    IInputComponent* InputComponent() const override { return inputComponent.Get(); }
    Combat::IBrainComponent* IBrainComponent() const override { return brainComponent.Get(); }
    IStateComponent* StateComponent() const override { return stateComponent.Get(); }
    IStatsComponent* StatsComponent() const override { return statsComponent.Get(); }
    IStatusComponent* StatusComponent() const override { return statusComponent.Get(); }
    IHealthComponent* HealthComponent() const override { return healthComponent.Get(); }
    IAnimComponent* AnimComponent() const override { return animComponent.Get(); }
    ISkillComponent* SkillComponent() const override { return skillComponent.Get(); }
    IFinderComponent* FinderComponent() const override { return finderComponent.Get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    std::vector<InterfaceRef<IAwake>> AwakeComponents;
    std::vector<InterfaceRef<IEnable>> EnableComponents;
    std::vector<InterfaceRef<IStart>> StartComponents;
    std::vector<InterfaceRef<IUpdate>> UpdateComponents;
    std::vector<InterfaceRef<IDisable>> DisableComponents;
    std::vector<InterfaceRef<IDestroy>> DestroyComponents;

    InterfaceRef<IMovementComponent> movementComponent;
    InterfaceRef<IInputComponent> inputComponent;
    InterfaceRef<Combat::IBrainComponent> brainComponent;
    InterfaceRef<IStateComponent> stateComponent;
    InterfaceRef<IStatsComponent> statsComponent;
    InterfaceRef<IStatusComponent> statusComponent;
    InterfaceRef<IHealthComponent> healthComponent;
    InterfaceRef<ISkillComponent> skillComponent;
    InterfaceRef<IAnimComponent> animComponent;
    InterfaceRef<IFinderComponent> finderComponent;

    bool isDie = false;
};

}  // namespace Game::Combat
