// Component: the base of everything attached to a GameObject, and the one place where the life
// cycle is written down.
//
// Life cycle (every call is made on the frame thread, one at a time):
//  1. Awake        once, when the component first finds its object active in the hierarchy: at
//                  once for AddComponent on an active object, when a scene is built, or when an
//                  inactive object is first activated. Runs even when `enabled` is false.
//  2. OnEnable     after Awake, and again whenever the component becomes enabled AND its object
//                  active in the hierarchy (enabled(true), SetActive(true) on it or an ancestor).
//  3. Start        once, in the start phase of the first frame after the component was enabled
//                  (delayed until it is enabled if it is not), before its first Update. A
//                  scene's components all get Awake (and OnEnable) before any of them gets Start,
//                  and all get Start before any Update.
//  4. FixedUpdate  once per fixed step of game time (Engine::fixedDeltaTime, 50 a second by
//                  default): after the start phase, as many steps as the frame's game time
//                  covered (none in some frames, several in a long one), before Update.
//     Update       every frame while enabled and active, after the fixed steps.
//     LateUpdate   every frame, after Update, frame tasks and tweens.
//     Only components that override FixedUpdate / Update / LateUpdate are ticked, so idle ones
//     cost nothing;
//     one with nothing to do switches its ticks off (tickEnabled(false)) until something moves.
//  5. OnDisable    when it stops being enabled-and-active (enabled(false), SetActive(false) on it
//                  or an ancestor, destruction). Every FrameTask it started ends first: a task's
//                  continuation never runs after OnDisable.
//  6. OnDestroy    at the end of the frame in which Destroy was called (after OnDisable), only
//                  if Awake ran. Destroying an object destroys its components and children; a
//                  Ref<T> to any of them reads as missing afterwards.
//  OnApplicationPause(bool) and OnApplicationQuit reach every awakened component of every object.
//  A type that lists `Registries` (ComponentRegistry.h) is in those lists from just before its
//  OnEnable to just before its OnDisable.
//
// Exceptions from game code, during a frame: Start, Update, LateUpdate, a frame task's body and
// its wait (WaitUntil, keepWaiting...) are each run for every component of their phase, then the
// first exception of the phase leaves Engine::Step for the caller; the rest of that frame does
// not run (the next Step carries on) and further exceptions of the same phase are logged with
// Debug::LogError. So a throwing Start costs no other component its Start or its ticks; the
// thrower counts as started and is ticked too. A task whose body or wait throws is ended. In a
// build (a scene or a template), a throwing Awake or OnEnable undoes the whole build: see
// Engine::BuildScope.
//
// Frame order (Engine::Step): input and UI pointer dispatch -> Start -> fixed steps -> Update ->
// frame tasks whose waits ended -> tweens -> LateUpdate -> drawing -> end-of-frame tasks ->
// deferred destruction -> scene loads.
//
// Components are owned by their GameObject; make them with GameObject::AddComponent<T>().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/engine/scene/Object.h"
#include "platform/engine/tasks/FrameTask.h"

class GameObject;
struct TaskRecord;  // the engine's own bookkeeping of a running task
class Transform;
class Engine;

// Identifies a FrameTask started on a component; empty when default-made.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // A behaviour's switch. The Transform cannot be disabled.
    bool enabled() const { return enabled_; }
    void enabled(bool value);
    // Enabled, awake and on an object active in the hierarchy: what receives ticks.
    bool isActiveAndEnabled() const { return enabledActive_; }

    // Whether Update and LateUpdate are called (true unless switched off). A component at rest
    // switches them off and back on when it has work, so a still scene runs no game code
    // (Engine::lastFrameActive, SecondsUntilDue). Unlike enabled(false) it leaves OnEnable /
    // OnDisable, tasks and pointer events alone. A change made during the tick phase counts from
    // the next frame's tick.
    bool tickEnabled() const { return tickEnabled_; }
    void tickEnabled(bool value);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts `task` at once: it runs synchronously up to its first wait. The component owns it;
    // it ends when the component is disabled or destroyed or its object deactivated.
    // Throws std::logic_error on a component that is not enabled on an active object.
    TaskHandle StartTask(FrameTask task);
    // Ends the task (no-op for an ended or unknown handle). Its frame is freed at once, or right
    // after it suspends when a task stops itself.
    void StopTask(TaskHandle handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;
    int runningTaskCount() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    Component();  // out of line, where a TaskRecord is whole

  private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;
    friend class ComponentRegistryBase;

    enum Flag : std::uint8_t { kTicksUpdate = 1, kTicksLateUpdate = 2, kTicksFixedUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledActive_ = false;
    bool destroyQueued_ = false;
    bool tearingDown_ = false;
    bool isTransform_ = false;
    bool tickEnabled_ = true;
    std::uint8_t tickFlags_ = 0;
    int listIndex_[4] = {-1, -1, -1,
                         -1};  // positions in the engine's start / update / late / fixed lists
    std::vector<std::unique_ptr<TaskRecord>> tasks_;
    ComponentRegistrySet registries_;
    int registryIndex_[kMaxComponentRegistries] = {-1, -1, -1, -1};  // positions in them
};

#include "platform/engine/scene/GameObject.h"
