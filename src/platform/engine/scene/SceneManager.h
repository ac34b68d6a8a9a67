// SceneManager: scenes are registered builders (functions that create the scene's objects);
// loading replaces the active scene, at once or in the background with held activation.
//
// A load destroys the active scene's root objects (OnDisable, OnDestroy) except those moved by
// GameObject::DontDestroyOnLoad, then runs the builder inside an Engine::BuildScope, so every
// component of the new scene gets Awake (and OnEnable) before any gets Start (next frame's start
// phase) and all get Start before any Update.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

// A loaded (or unloaded) scene, by value like Unity's.
struct Scene {
    int handle = 0;
    std::string name;

    bool IsValid() const { return handle != 0; }
    bool isLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

struct AsyncLoadState {
    std::string name;
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    int framesElapsed = 0;
    std::vector<std::function<void()>> completed;
};

// A background scene load. Progress climbs to 0.9 over Engine::asyncLoadFrames frames and
// stays there while allowSceneActivation is false; once it is true the scene is activated at
// the end of that frame, progress becomes 1 and isDone true.
class AsyncOperation {
  public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<AsyncLoadState> s) : state_(std::move(s)) {}

    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return state_ && state_->isDone; }
    bool allowSceneActivation() const { return state_ && state_->allowSceneActivation; }
    void allowSceneActivation(bool allow) {
        if (state_) state_->allowSceneActivation = allow;
    }
    // Runs `fn` when the scene has been activated (at once if it already is).
    void completed(std::function<void()> fn);
    bool valid() const { return static_cast<bool>(state_); }
    // Lets a FrameTask co_await the operation.
    bool keepWaiting() const { return !isDone(); }

  private:
    std::shared_ptr<AsyncLoadState> state_;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    // Process-wide; a later registration under the same name replaces the earlier one.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // The builder, or nullptr when none is registered.
    static const Builder* FindScene(const std::string& name);

    // Throws std::invalid_argument for a name with no registered builder.
    static void LoadScene(const std::string& name);
    static AsyncOperation LoadSceneAsync(const std::string& name);
    static Scene GetActiveScene();
};
