// StateComponent: an actor's state machine over the animation states; built at the actor's
// start step in StateDefault, ticked by the actor unless locked.
#pragma once

#include <memory>
#include <utility>

#include "combat/BaseComponent.h"
#include "combat/IDestroy.h"
#include "combat/IStart.h"
#include "combat/IStateComponent.h"
#include "combat/IUpdate.h"

namespace Game::Combat {

class StateComponent : public BaseComponent,
                       public IStateComponent,
                       public IStart,
                       public IDestroy,
                       public IUpdate {
  public:
    using IStateComponent::ChangeState;
    using IStateComponent::IsCurrentState;

    // nullptr until the actor's start step.
    StateMachine<IActor>* Machine() const override { return machine.get(); }
    // Told the actor after every state change.
    void OnStateChanged(Action<IActor*> handler) override { onStateChanged = std::move(handler); }
    Action<IActor*> OnStateChanged() const override { return onStateChanged; }
    void Lock(bool value) override { isLocked = value; }
    bool IsLocked() const { return isLocked; }
    // Before the machine exists, these three throw std::logic_error; a locked component
    // refuses changes silently, answering nullptr.
    void AddState(std::shared_ptr<State<IActor>> state) override;
    std::shared_ptr<State<IActor>> ChangeState(std::type_index stateType) override;
    bool IsCurrentState(std::type_index stateType) const override;

    // Builds the machine on the component's own actor, entering StateDefault, and registers one
    // of each animation state.
    void StartComponent(IActor* actor) override;
    void DestroyComponent(IActor* actor) override;
    // Ticks the machine unless locked or not built yet.
    void UpdateComponent(float deltaTime) override;

  protected:
    std::unique_ptr<StateMachine<IActor>> machine;
    Action<IActor*> onStateChanged;
    bool isLocked = false;

  private:
    void HandleStateChanged();
    StateMachine<IActor>& BuiltMachine() const;
};

}  // namespace Game::Combat
