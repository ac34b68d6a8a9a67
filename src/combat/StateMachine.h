// StateMachine<T>: one registered state per state class, one of them current, driven with enter,
// update and exit calls. What decides to change state lives outside the machine.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "combat/ConcurrentEvent.h"
#include "combat/State.h"
#include "platform/engine/base/Action.h"

// States are shared: a state replaced in the table while current stays alive (and current) until
// the next change, and `previousState` keeps its state alive too. The machine hands its own
// address to its states, so it never moves.
template <class T>
class StateMachine {
  public:
    using StateT = State<T>;
    using StatePtr = std::shared_ptr<StateT>;

    // Enters `initialState` at once, without a change notification.
    StateMachine(T* context, StatePtr initialState) : _context(context) {
        AddState(initialState);
        _currentState = initialState;
        _currentState->OnEnter();
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Registers `state` under its own class, replacing one of the same class.
    void AddState(const StatePtr& state) {
        if (!state) throw std::invalid_argument("StateMachine::AddState: no state given");
        state->SetMachineAndContext(this, _context);
        _states[std::type_index(typeid(*state))] = state;
    }

    // Exits the current state, then enters the one registered for `t` even when it is the
    // current one. An unregistered class throws std::out_of_range after the exit.
    StatePtr ChangeState(std::type_index t) {
        if (_currentState) _currentState->OnExit();
        previousState = _currentState;
        auto it = _states.find(t);
        if (it == _states.end()) {
            throw std::out_of_range(std::string("StateMachine::ChangeState: no state of class ") +
                                    t.name());
        }
        _currentState = it->second;
        _currentState->OnEnter();
        elapsedTimeInState = 0.0f;
        onStateChanged.Invoke();
        return _currentState;
    }
    template <class R>
    std::shared_ptr<R> ChangeState() {
        return std::static_pointer_cast<R>(ChangeState(std::type_index(typeid(R))));
    }

    // Returns to `previousState`, which keeps naming it: a second call re-enters the same state.
    void BackToPreviousState() {
        if (!previousState) return;
        if (_currentState) _currentState->OnExit();
        _currentState = previousState;
        _currentState->OnEnter();
        elapsedTimeInState = 0.0f;
        onStateChanged.Invoke();
    }

    void Update(float deltaTime) {
        elapsedTimeInState += deltaTime;
        _currentState->OnUpdate(deltaTime);
    }

    // Unlocks every registered state; nothing else changes.
    void Clear() {
        for (auto& entry : _states) entry.second->Lock(false);
    }

    // Exact class: a subclass of `t` does not match.
    bool IsCurrentState(std::type_index t) const {
        return std::type_index(typeid(*_currentState)) == t;
    }
    template <class R>
    bool IsCurrentState() const {
        return _currentState && IsCurrentState(std::type_index(typeid(R)));
    }
    template <class R>
    bool HasState() const {
        return _currentState && _states.contains(std::type_index(typeid(R)));
    }

    const StatePtr& CurrentState() const { return _currentState; }

    void add_onStateChanged(const Action<>& handler) { onStateChanged.Add(handler); }
    void remove_onStateChanged(const Action<>& handler) { onStateChanged.Remove(handler); }

  protected:
    T* _context;

  private:
    ConcurrentEvent<> onStateChanged;

  public:
    StatePtr previousState;  // empty until the first change
    float elapsedTimeInState = 0.0f;

  private:
    std::unordered_map<std::type_index, StatePtr> _states;
    StatePtr _currentState;
};
