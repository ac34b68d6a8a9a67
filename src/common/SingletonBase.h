// SingletonBase: the registration both component singletons share; they differ only in whether a
// copy placed in a scene is moved out of it and in the name of the object Instance() makes.
#pragma once

#include <string>

#include "common/TypeName.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"

namespace Game::Common {

// T is the deriving component class itself. Awake (the creation step): if a live copy is
// registered, this copy's whole scene object is destroyed (at the end of the frame, as every
// Destroy); otherwise this copy is registered, and with KeepPlacedCopy its object survives scene
// loads. Either way the derived Awake goes on after the base one. Instance(): the registered
// copy; with none alive, a new object "<T><suffix>" is made with a new T on it (its Awake runs at
// once), and that object survives scene loads.
template <class T, bool KeepPlacedCopy>
class SingletonBase : public Component {
  public:
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        GameObject* go = GameObject::Create(SimpleTypeName(typeid(T)) + kMadeSuffix);
        T* made = go->AddComponent<T>();
        instance = made;
        GameObject::DontDestroyOnLoad(go);
        return made;
    }

    void Awake() override {
        // Instance() registers its copy before Awake runs when it is read while a scene is being
        // built (Awake waits for the build to finish), so this copy may already be the one.
        if (instance.Get() && instance.Get() != this) {
            GameObject::Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        if constexpr (KeepPlacedCopy) GameObject::DontDestroyOnLoad(gameObject());
    }
    void Start() override {}

  private:
    static constexpr const char* kMadeSuffix = KeepPlacedCopy ? "_Singleton" : "_SingletonDestroy";
    static inline Ref<T> instance;
};

}  // namespace Game::Common
