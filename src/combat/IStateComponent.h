// IStateComponent: an actor's state machine as others drive it: change state, ask the current
// state, lock it, and hear about changes.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "combat/StateMachine.h"
#include "platform/engine/base/Action.h"

namespace Game::Combat {

class IActor;

// A virtual operation cannot be a template, so the class-typed operations take the class's type
// identity; ChangeState<R>() and IsCurrentState<T>() below are the typed forms over them.
class IStateComponent {
  public:
    virtual ~IStateComponent() = default;
    virtual StateMachine<IActor>* Machine() const = 0;
    virtual void OnStateChanged(Action<IActor*> handler) = 0;
    virtual Action<IActor*> OnStateChanged() const = 0;
    virtual void Lock(bool isLocked) = 0;
    virtual void AddState(std::shared_ptr<State<IActor>> state) = 0;
    virtual std::shared_ptr<State<IActor>> ChangeState(std::type_index stateType) = 0;
    virtual bool IsCurrentState(std::type_index stateType) const = 0;

    template <class R>
    std::shared_ptr<R> ChangeState() {
        return std::static_pointer_cast<R>(ChangeState(std::type_index(typeid(R))));
    }
    template <class T>
    bool IsCurrentState() const {
        return IsCurrentState(std::type_index(typeid(T)));
    }
};

}  // namespace Game::Combat
