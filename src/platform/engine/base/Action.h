// Action and Event: handlers with an identity, so a listener can take itself off a list with a
// newly made handler, and multicast lists that are safe to change while they dispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/scene/Object.h"

// A handler returning nothing. Equality:
//  - made from (object, member function): equal to any Action made from the same object pointer
//    and the same member function (the object's static type must match too);
//  - made from a free function: equal to any Action made from the same function;
//  - made from any other callable (a lambda, a function object): equal only to copies of itself;
//  - empty Actions are equal to each other.
// Calling an empty Action does nothing, as an absent handler is simply not called.
// An Action does not keep its object alive. One made from a scene object (a component, a game
// object) and a member function holds a generation-checked handle, like Ref<T>: once the object
// is destroyed, calling the Action does nothing, so a tween's OnComplete or a listener that was
// never taken off cannot reach a freed object. A lambda that captures a scene object gets the
// same guard through Action::Bound(owner, lambda). Members of other classes are called through
// the plain pointer: whoever adds such a handler takes it off again before the object goes.
template <class... Args>
class Action {
  public:
    Action() = default;
    Action(std::nullptr_t) {}

    // A free function pointer, a lambda or any function object.
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, Action> && !std::is_same_v<D, std::nullptr_t> &&
                                 std::is_invocable_v<D&, Args...>>>
    Action(F&& f) {
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            D fn = f;  // only a pointer (not a function name) can be null
            if (fn != nullptr) impl_ = std::make_shared<FreeFunction<D>>(fn);
        } else {
            impl_ = std::make_shared<Callable<D>>(std::forward<F>(f));
        }
    }

    template <class T, class Fn>
    requires std::is_member_function_pointer_v<Fn> Action(T* obj, Fn fn)
        : impl_(std::make_shared<Member_<T, Fn>>(obj, fn)) {}

    template <class T, class Fn>
    requires std::is_member_function_pointer_v<Fn>
    static Action Member(T* obj, Fn fn) { return Action(obj, fn); }

    // A callable that runs only while `owner` lives (and never for a null owner). Equal only to
    // its copies, like any other callable.
    template <class F>
    requires std::is_invocable_v < std::decay_t<F>
    &, Args... > static Action Bound(const Object* owner, F&& f) {
        Action a;
        a.impl_ = std::make_shared<Owned<std::decay_t<F>>>(owner, std::forward<F>(f));
        return a;
    }

    explicit operator bool() const { return impl_ != nullptr; }

    void operator()(Args... args) const {
        if (impl_) impl_->Call(std::forward<Args>(args)...);
    }
    void Invoke(Args... args) const { (*this)(std::forward<Args>(args)...); }

    friend bool operator==(const Action& a, const Action& b) {
        if (a.impl_ == b.impl_) return true;
        if (!a.impl_ || !b.impl_) return false;
        return a.impl_->Same(*b.impl_);
    }

  private:
    struct Impl {
        virtual ~Impl() = default;
        virtual void Call(Args... args) = 0;
        virtual bool Same(const Impl& other) const = 0;
    };

    template <class F>
    struct Callable final : Impl {
        template <class G>
        explicit Callable(G&& g) : f(std::forward<G>(g)) {}
        void Call(Args... args) override { std::invoke(f, std::forward<Args>(args)...); }
        // Only copies share an Impl, and that case is caught before Same is asked.
        bool Same(const Impl&) const override { return false; }
        F f;
    };

    template <class P>
    struct FreeFunction final : Impl {
        explicit FreeFunction(P p) : fn(p) {}
        void Call(Args... args) override { fn(std::forward<Args>(args)...); }
        bool Same(const Impl& other) const override {
            const auto* f = dynamic_cast<const FreeFunction*>(&other);
            return f && f->fn == fn;
        }
        P fn;
    };

    // Where an Object lived when the Action was made; 0 generation = never alive.
    struct Liveness {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        explicit Liveness(const Object* o) {
            if (o) slot = o->slotIndex(), generation = o->slotGeneration();
        }
        bool Alive(const Object* o) const {
            return generation != 0 && Object::Resolve(slot, generation) == o;
        }
        bool operator==(const Liveness&) const = default;
    };

    template <class F>
    struct Owned final : Impl {
        template <class G>
        Owned(const Object* o, G&& g) : owner(o), life(o), f(std::forward<G>(g)) {}
        void Call(Args... args) override {
            if (life.Alive(owner)) std::invoke(f, std::forward<Args>(args)...);
        }
        bool Same(const Impl&) const override { return false; }
        const Object* owner;
        Liveness life;
        F f;
    };

    template <class T, class Fn>
    struct Member_ final : Impl {
        static constexpr bool kSceneObject = std::is_base_of_v<Object, std::remove_cv_t<T>>;
        Member_(T* o, Fn m) : obj(o), fn(m), life(SceneObject(o)) {}
        void Call(Args... args) override {
            if constexpr (kSceneObject) {
                if (!life.Alive(obj)) return;
            }
            std::invoke(fn, obj, std::forward<Args>(args)...);
        }
        // The generation too: a handler of a destroyed object does not match a new one that
        // happens to sit at the same address.
        bool Same(const Impl& other) const override {
            const auto* m = dynamic_cast<const Member_*>(&other);
            return m && m->obj == obj && m->fn == fn && m->life == life;
        }
        static const Object* SceneObject(T* o) {
            if constexpr (kSceneObject)
                return o;
            else
                return nullptr;
        }
        T* obj;
        Fn fn;
        Liveness life;
    };

    std::shared_ptr<Impl> impl_;
};

// A multicast list of Actions, called in the order of addition.
// Remove takes off one handler equal to the given one, the most recently added first (as C#
// delegates do), so adding a handler twice needs two removals.
// Invoke calls a copy of the list taken when the dispatch begins: handlers added or removed by
// a handler during the dispatch take effect from the next dispatch on.
template <class... Args>
class Event {
  public:
    using Handler = Action<Args...>;

    // Adding an empty Action changes nothing.
    void Add(Handler h) {
        if (h) handlers_.push_back(std::move(h));
    }
    // True when a handler was taken off.
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }

    bool Contains(const Handler& h) const {
        for (const auto& x : handlers_) {
            if (x == h) return true;
        }
        return false;
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    explicit operator bool() const { return !handlers_.empty(); }

    // Arguments are passed as lvalues to each handler, so every handler sees the same values.
    void Invoke(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const auto& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    std::vector<Handler> handlers_;
};
