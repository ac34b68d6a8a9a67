// SceneManager: the process-wide scene registry and the statics that reach the current engine.
#include "platform/engine/scene/SceneManager.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {
// Maps scene names to builders in a process-wide table and hands loading to the current engine. A
// Scene value holds just a handle and a name, so its queries consult the engine's present state on
// each call.
std::unordered_map<std::string, SceneManager::Builder>& Registry() {
    static std::unordered_map<std::string, SceneManager::Builder> scenes;
    return scenes;
}
}  // namespace

bool Scene::isLoaded() const {
    Engine* e = Engine::TryCurrent();
    return e && e->SceneLoaded(handle);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // Walks all objects of the engine, so the cost follows their total number and not the size of
    // this scene.
    for (const auto& go : GameObject::All())
        if (go && !go->transform()->parent() && go->scene().handle == handle)
            out.push_back(go.get());
    return out;
}

void AsyncOperation::completed(std::function<void()> fn) {
    if (!state_ || !fn) return;
    // A late callback runs inside this call; an earlier one waits in the state shared by all
    // copies of the operation.
    if (state_->isDone)
        fn();
    else
        state_->completed.push_back(std::move(fn));
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    if (!builder) throw std::invalid_argument("RegisterScene: empty builder for " + name);
    Registry()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return Registry().count(name) != 0;
}

const SceneManager::Builder* SceneManager::FindScene(const std::string& name) {
    auto it = Registry().find(name);
    // The pointer survives later insertions, since unordered_map does not move its elements on
    // rehash, but registering the same name again overwrites the builder it points to.
    return it == Registry().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
}

Scene SceneManager::GetActiveScene() {
    Engine& e = Engine::Current();
    return Scene{e.activeSceneHandle(), e.SceneName(e.activeSceneHandle())};
}
