// GameObject: a named scene object with a tag, a layer, an active flag, a Transform and an
// ordered list of components it owns. Objects are owned by the current Engine's scenes; code
// holds raw pointers only for the moment and Ref<GameObject> across frames.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"

class RectTransform;
struct Scene;

class GameObject final : public Object {
  public:
    // Makes an active object in the active scene of the current engine (Unity's
    // `new GameObject(name)`), optionally under `parent` (local values kept at identity).
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Same, with a RectTransform: the way UI objects are made.
    static GameObject* CreateUI(const std::string& name = "GameObject",
                                Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Throws std::out_of_range outside 0..31.
    void layer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable / OnDisable through the part of the hierarchy whose state changes.
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    // The RectTransform of a UI object, or nullptr.
    RectTransform* rectTransform() const;
    Scene scene() const;

    // Adds a component. On an object active in the hierarchy, Awake and OnEnable run at once
    // and Start before its first Update.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame (see Component.h). Destroying the Transform throws.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys after `seconds` of scaled game time, at the end of that frame.
    static void Destroy(GameObject* object, float seconds);
    // The first object active in the hierarchy with this name; "a/b/c" walks a path from a root.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Moves a root object (or the root of this one) to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Every live object of the current engine, in creation order.
    static const std::vector<std::unique_ptr<GameObject>>& All();

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    GameObject(std::string name, bool ui);
    static GameObject* Make(const std::string& name, Transform* parent, bool ui);
    void Register(Component* c, std::unique_ptr<Component> owned, std::uint8_t tickFlags,
                  ComponentRegistrySet registries);
    template <class T>
    static std::uint8_t TickFlagsOf();
    // Depth first from this object; stops when `visit` returns false.
    template <class F>
    void VisitHierarchy(bool includeInactive, F&& visit) const {
        VisitHierarchyImpl(
            includeInactive,
            [](GameObject* go, void* f) {
                return (*static_cast<std::remove_reference_t<F>*>(f))(go);
            },
            &visit);
    }
    bool VisitHierarchyImpl(bool includeInactive, bool (*fn)(GameObject*, void*), void* ctx) const;
    GameObject* parentObject() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool pendingBuild_ = false;  // made inside a BuildScope that has not closed yet
    bool dead_ = false;          // torn down, about to be freed
    int sceneHandle_ = 0;
    std::size_t storeIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Only overrides are ticked: an inherited Component::Update has the type `void (Component::*)()`.
// An override in a private section is not accessible here, which also means it is an override.
template <class T>
std::uint8_t GameObject::TickFlagsOf() {
    std::uint8_t flags = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            flags |= Component::kTicksUpdate;
    } else {
        flags |= Component::kTicksUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            flags |= Component::kTicksLateUpdate;
    } else {
        flags |= Component::kTicksLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            flags |= Component::kTicksFixedUpdate;
    } else {
        flags |= Component::kTicksFixedUpdate;
    }
    return flags;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Register(raw, std::move(owned), TickFlagsOf<T>(), RegistrySetOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](GameObject* go) {
        found = go->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](GameObject* go) {
        for (const auto& c : go->components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (T* found = go->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (const auto& go : All()) {
        if (!go || go->dead_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& go : All()) {
        if (!go || go->dead_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        for (const auto& c : go->components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Unity's global Destroy / Instantiate spelling.
inline void Destroy(GameObject* object) {
    GameObject::Destroy(object);
}
inline void Destroy(Component* component) {
    GameObject::Destroy(component);
}
