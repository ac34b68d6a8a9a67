// State: a state of StateMachine<T>, knowing its machine and the context it works on.
// `State<>` is the abstract base without context; `State<T>` adds machine, context and flags.
#pragma once

#include "combat/IState.h"

template <class T>
class StateMachine;

template <class T = void>
class State;

template <>
class State<void> : public IState {
  public:
    void OnEnter() override = 0;
    void OnExit() override = 0;
    void OnUpdate(float dt) override = 0;

  protected:
    State() = default;
};

// The context is not owned: the machine's owner keeps it alive as long as the machine.
template <class T>
class State : public State<void> {
  public:
    // Two independent flags for whoever drives the states; the machine itself reads neither.
    virtual void Lock(bool value) { _lock = value; }
    virtual bool Lock() const { return _lock; }
    virtual void Locked(bool value) { locked = value; }
    virtual bool Locked() const { return locked; }
    // Called once the state knows its machine and context.
    virtual void OnInitialized() {}

    // Called by the machine when the state is added to it.
    void SetMachineAndContext(StateMachine<T>* machine, T* ctx) {
        _lock = false;
        locked = false;
        _machine = machine;
        _context = ctx;
        context = ctx;
        OnInitialized();
    }

  protected:
    StateMachine<T>* _machine = nullptr;
    T* _context = nullptr;
    bool _lock = false;
    T* context = nullptr;  // what concrete states read
    bool locked = false;
};
