// ObjectPool: process-wide spare scene objects for reuse, kept by type (oldest comes back first)
// or by text key (newest comes back first).
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "common/TypeName.h"
#include "platform/engine/scene/Object.h"
#include "platform/engine/scene/Ref.h"

// The pool holds handles and owns nothing: an object destroyed while it waits here (its scene
// was unloaded) comes back as a missing Ref, which the taker treats as absent. The same object
// put in twice comes out twice. Keys stay once made, even when empty. Frame thread only.
class ObjectPool {
  public:
    // Key type -> queue, front = oldest.
    static inline std::unordered_map<std::type_index, std::deque<Ref<Object>>> poolingMap;
    // Key text -> stack, back = newest.
    static inline std::unordered_map<std::string, std::vector<Ref<Object>>> poolingMapStr;

    static void Set(std::type_index key, Ref<Object> value) { poolingMap[key].push_back(value); }
    static void Set(const std::string& keyStr, Ref<Object> value) {
        poolingMapStr[keyStr].push_back(value);
    }

    // Takes the oldest object under `keyType`: an empty Ref when there is none (or it has been
    // destroyed). An object of another class than T is taken all the same and then refused
    // with std::invalid_argument.
    template <class T>
    static Ref<T> Get(std::type_index keyType) {
        const auto it = poolingMap.find(keyType);
        if (it == poolingMap.end() || it->second.empty()) return {};
        const Ref<Object> taken = it->second.front();
        it->second.pop_front();
        return As<T>(taken);
    }

    // Takes the newest object under `keyStr`, as Get by type does otherwise.
    template <class T>
    static Ref<T> Get(const std::string& keyStr) {
        const auto it = poolingMapStr.find(keyStr);
        if (it == poolingMapStr.end() || it->second.empty()) return {};
        const Ref<Object> taken = it->second.back();
        it->second.pop_back();
        return As<T>(taken);
    }

  private:
    template <class T>
    static Ref<T> As(const Ref<Object>& taken) {
        Object* object = taken.Get();
        if (!object) return {};
        T* typed = dynamic_cast<T*>(object);
        if (!typed) {
            throw std::invalid_argument("ObjectPool: the pooled " +
                                        Game::Common::SimpleTypeName(typeid(*object)) +
                                        " is not a " + Game::Common::SimpleTypeName(typeid(T)));
        }
        return Ref<T>(typed);
    }
};
