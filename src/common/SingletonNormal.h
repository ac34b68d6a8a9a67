// SingletonNormal: like SingletonDontDestroy, except that a copy placed in a scene ends with its
// scene; the next Instance() after that makes a new one.
#pragma once

#include <string>

#include "common/TypeName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Game::Common {

// Instance() names the object it makes "<T>_SingletonDestroy", and that object too survives
// scene loads; Awake registers a copy without moving its object out of its scene.
template <class T>
class SingletonNormal : public Component {
  public:
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        GameObject* go = GameObject::Create(SimpleTypeName(typeid(T)) + "_SingletonDestroy");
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
    }
    void Start() override {}

  private:
    static inline Ref<T> instance;
};

}  // namespace Game::Common
