// ComponentRegistry<T>: the per-engine list of every T that is enabled on an active object, in
// the order they became so. It is how the engine's own phases (particles, audio, canvas layout)
// and a backend's draw list and mixer find their components without searching the scene.
//
// A component type joins by naming the registries it belongs to; derived types inherit that:
//
//     class Renderer : public Component {
//       public:
//         using Registries = ComponentRegistries<Renderer>;
//
// Membership follows isActiveAndEnabled() exactly: a component is added just before its
// OnEnable and removed just before its OnDisable (so also before OnDestroy). A re-enabled
// component goes to the end.
//
// Changes during a walk are safe: ForEach visits the members present when it began that are
// still members when reached; one added during the walk waits for the next walk. Outside a walk
// the list holds no gaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/engine/scene/Engine.h"

class Component;

// A type may belong to this many registries (the positions live in the component).
inline constexpr int kMaxComponentRegistries = 4;

// What a component type lists as `Registries`.
template <class... Ts>
struct ComponentRegistries {};

// The type-independent part; holds the members as Component*.
class ComponentRegistryBase : public Engine::Subsystem {
  public:
    // Live members (enabled on active objects).
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // Grows at every addition and removal: a backend can keep work (a sorted list) until it moves.
    std::uint64_t changeCount() const { return changes_; }
    bool Contains(const Component* c) const;

  protected:
    struct Member {
        Component* component;  // nullptr: removed during a walk
        int slot;
    };
    std::vector<Member> items_;
    int iterating_ = 0;

    void EndWalk();

  private:
    friend class Engine;
    // `slot`: which of the component's registries this is (its place in the type's list).
    void Add(Component* c, int slot);
    void Remove(Component* c, int slot);
    void Compact();

    std::size_t live_ = 0;
    bool dirty_ = false;
    std::uint64_t changes_ = 0;
};

template <class T>
class ComponentRegistry final : public ComponentRegistryBase {
  public:
    // The registry of the given engine, or of the current one (Engine::Current's errors).
    static ComponentRegistry& Of(Engine& engine) {
        return engine.GetSubsystem<ComponentRegistry>();
    }
    static ComponentRegistry& Of() { return Of(Engine::Current()); }

    // Calls fn(T*) for each member, oldest first; see the header comment for changes made by fn.
    template <class F>
    void ForEach(F&& fn) {
        struct Walk {
            ComponentRegistry& r;
            ~Walk() { r.EndWalk(); }
        } walk{*this};
        ++iterating_;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = items_[i].component) fn(static_cast<T*>(c));
    }

    // A copy of the members, oldest first.
    std::vector<T*> Snapshot() const {
        std::vector<T*> out;
        out.reserve(size());
        for (const Member& m : items_)
            if (m.component) out.push_back(static_cast<T*>(m.component));
        return out;
    }
};

// The registries a component type belongs to, as the engine keeps them per component.
struct ComponentRegistrySet {
    ComponentRegistryBase& (*const* of)(Engine&) = nullptr;
    std::uint8_t count = 0;
};

namespace detail {
template <class T, class... Rs>
ComponentRegistrySet RegistrySetOf(ComponentRegistries<Rs...>) {
    static_assert(sizeof...(Rs) > 0, "name at least one registry");
    static_assert(sizeof...(Rs) <= kMaxComponentRegistries, "too many registries for one type");
    static_assert((std::is_base_of_v<Rs, T> && ...), "a registry's type must be a base of T");
    using Of = ComponentRegistryBase& (*)(Engine&);
    static constexpr Of entries[] = {
        +[](Engine& e) -> ComponentRegistryBase& { return ComponentRegistry<Rs>::Of(e); }...};
    return {entries, static_cast<std::uint8_t>(sizeof...(Rs))};
}
}  // namespace detail

template <class T>
ComponentRegistrySet RegistrySetOf() {
    if constexpr (requires { typename T::Registries; })
        return detail::RegistrySetOf<T>(typename T::Registries{});
    else
        return {};
}
