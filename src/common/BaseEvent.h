// BaseEvent: the event objects of the typed event bus. An event class only fixes the argument
// types; publishers and listeners meet through its single object, fetched with Server::Get.
#pragma once

#include "platform/engine/base/Action.h"

namespace Game::Common {

// Marker base of every event class; the registry holds events through it.
class IBaseEvent {
  public:
    virtual ~IBaseEvent() = default;
};

// The handlers of one event, called in the order of addition. A handler added twice is called
// twice; RemoveListener takes off the most recent equal one; a dispatch calls the list as it
// was when the dispatch began. An exception from a handler ends the dispatch and reaches the
// caller of Dispatch. BaseEvent<> is the form without arguments.
template <class... Args>
class BaseEvent : public IBaseEvent {
  public:
    using Handler = Action<Args...>;

    void AddListener(Handler handler) { _callback.Add(std::move(handler)); }
    void RemoveListener(const Handler& handler) { _callback.Remove(handler); }
    void Dispatch(Args... args) { _callback.Invoke(args...); }

  protected:
    Event<Args...> _callback;
};

}  // namespace Game::Common
