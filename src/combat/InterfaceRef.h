// InterfaceRef<I>: a handle to a component seen through one of its interfaces, reading as
// missing once the component is destroyed (Ref<T> only takes engine classes).
#pragma once

#include <stdexcept>

#include "platform/engine/scene/Object.h"
#include "platform/engine/scene/Ref.h"

namespace Game::Combat {

// An implementation that is not an engine object (a test double, a plain value) is held as a
// plain pointer: its owner keeps it alive.
template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(I* object)  // NOLINT: made from live objects as freely as Ref<T>
        : object_(object), ref_(dynamic_cast<Object*>(object)), tracked_(ref_.Get() != nullptr) {}

    I* Get() const {
        if (tracked_ && !ref_) return nullptr;
        return object_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    I* operator->() const {
        I* p = Get();
        if (!p) throw std::logic_error("InterfaceRef: the component is missing or destroyed");
        return p;
    }
    friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) {
        return a.Get() == b.Get();
    }

  private:
    I* object_ = nullptr;
    Ref<Object> ref_;
    bool tracked_ = false;
};

}  // namespace Game::Combat
