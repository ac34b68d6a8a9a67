// Server: the registry of the event bus, one event object per event class for the whole run.
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "common/BaseEvent.h"

namespace Game::Common {

// Frame thread only. Event objects are made on first use and never removed.
class Server {
  public:
    // The single object of event class T, made on the first call (from T's default
    // constructor). A class that is not an event does not compile.
    template <class T>
    static T* Get() {
        static_assert(std::is_base_of_v<IBaseEvent, T>, "Server::Get needs an event class");
        auto& hubs = eventHubs();
        auto it = hubs.find(std::type_index(typeid(T)));
        if (it == hubs.end()) {
            it = hubs.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
        }
        return static_cast<T*>(it->second.get());
    }

    // True once Get<T> has been called, whatever the listeners.
    template <class T>
    static bool HadListener() {
        return eventHubs().count(std::type_index(typeid(T))) > 0;
    }

  private:
    static std::unordered_map<std::type_index, std::unique_ptr<IBaseEvent>>& eventHubs();
};

}  // namespace Game::Common
