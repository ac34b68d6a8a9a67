// Ref<T>: a non-owning handle to a GameObject or Component that reads as missing once the object
// is destroyed (an index and a generation, checked on every access; cheap to copy and compare).
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/scene/Object.h"

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: like assigning null
    Ref(T* object) {        // NOLINT: taking a reference from a live object is the common case
        if (object) {
            slot_ = object->slotIndex();
            generation_ = object->slotGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.Get()) {  // NOLINT: upcasts like pointers
        if (!other.Get()) {
            slot_ = other.slot();
            generation_ = other.generation();
        }
    }

    // The object, or nullptr once it has been destroyed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw std::logic_error("Ref: the object has been destroyed or was never set");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // Handles compare by identity; every missing handle equals nullptr, like a destroyed
    // Unity object equals null.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 = never set
};

template <class T>
struct std::hash<Ref<T>> {
    std::size_t operator()(const Ref<T>& r) const {
        return std::hash<std::uint64_t>()((std::uint64_t(r.slot()) << 32) | r.generation());
    }
};
