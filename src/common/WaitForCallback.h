// WaitForCallback: a FrameTask wait that ends when an asynchronous callback delivers a value.
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/base/Action.h"

// The constructor calls `callCallback` at once with a completion function. Calling that
// function with r sets Result() to r and ends the wait (a later call only replaces Result()).
// Copies share one state, and the completion function stays safe to call after the wait is
// gone. With no call at all the wait never ends.
template <class TResult>
class WaitForCallback {
  public:
    using Completion = Action<TResult>;

    // Throws std::invalid_argument for an empty `callCallback`.
    explicit WaitForCallback(const Action<Completion>& callCallback)
        : state_(std::make_shared<State>()) {
        if (!callCallback) throw std::invalid_argument("WaitForCallback: no callCallback");
        std::shared_ptr<State> state = state_;
        callCallback(Completion([state](TResult r) {
            state->result = std::move(r);
            state->done = true;
        }));
    }

    bool keepWaiting() const { return !state_->done; }
    const TResult& Result() const { return state_->result; }

  private:
    struct State {
        bool done = false;
        TResult result{};
    };
    std::shared_ptr<State> state_;
};
