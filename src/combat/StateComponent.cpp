// StateComponent: building the machine with its states and relaying its changes.
#include "combat/StateComponent.h"

#include <stdexcept>

#include "combat/AnimationStates.h"

namespace Game::Combat {

// Creates the machine at the start step, passes ticks and state changes to it, and reports each
// change it announces to onStateChanged with the component's actor. StartComponent must run before
// states are added, changed or queried; running it again replaces the machine along with its
// current state and any states added later.
void StateComponent::StartComponent(IActor* /*actor*/) {
    // The context is the actor that woke this component, as the hook's caller may differ.
    machine = std::make_unique<StateMachine<IActor>>(_actor(), std::make_shared<StateDefault>());
    machine->add_onStateChanged(Action<>(this, &StateComponent::HandleStateChanged));
    // Registering does not enter a state, so StateDefault stays current. The machine keys states
    // by exact class, so the order of these calls does not matter.
    machine->AddState(std::make_shared<IdleState>());
    machine->AddState(std::make_shared<DieState>());
    machine->AddState(std::make_shared<MoveState>());
    machine->AddState(std::make_shared<WinState>());
    machine->AddState(std::make_shared<OpenState>());
    machine->AddState(std::make_shared<FallState>());
    machine->AddState(std::make_shared<AtkState>());
    machine->AddState(std::make_shared<SwordIdleState>());
    machine->AddState(std::make_shared<SwordDieState>());
    machine->AddState(std::make_shared<SwordMoveState>());
    machine->AddState(std::make_shared<SwordWinState>());
    machine->AddState(std::make_shared<SwordOpenState>());
    machine->AddState(std::make_shared<SwordFallState>());
    machine->AddState(std::make_shared<SwordAtkState>());
}

void StateComponent::DestroyComponent(IActor* /*actor*/) {
    // Removal goes by equality, hence the same object and method as at start. The machine itself
    // stays and can still change state, unreported.
    if (machine)
        machine->remove_onStateChanged(Action<>(this, &StateComponent::HandleStateChanged));
}

void StateComponent::UpdateComponent(float deltaTime) {
    if (isLocked || !machine) return;
    machine->Update(deltaTime);
}

void StateComponent::AddState(std::shared_ptr<State<IActor>> state) {
    BuiltMachine().AddState(state);
}

std::shared_ptr<State<IActor>> StateComponent::ChangeState(std::type_index stateType) {
    // Checked before the machine, so a locked component answers nullptr even when unbuilt.
    if (isLocked) return nullptr;
    return BuiltMachine().ChangeState(stateType);
}

bool StateComponent::IsCurrentState(std::type_index stateType) const {
    return BuiltMachine().IsCurrentState(stateType);
}

void StateComponent::HandleStateChanged() {
    onStateChanged(_actor());
}

StateMachine<IActor>& StateComponent::BuiltMachine() const {
    if (!machine) {
        throw std::logic_error("StateComponent: no state machine before the actor's start step");
    }
    return *machine;
}

}  // namespace Game::Combat
