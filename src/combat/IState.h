// IState: what a state machine calls on its current state.
#pragma once

class IState {
  public:
    virtual ~IState() = default;
    virtual void OnEnter() = 0;
    virtual void OnUpdate(float dt) = 0;
    virtual void OnExit() = 0;
};
