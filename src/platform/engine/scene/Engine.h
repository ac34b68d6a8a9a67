// Engine: owns the loaded scenes and their objects, the clocks and the frame loop. One call per
// frame, Step(dt); there is no blocking loop. One engine is current at a time (the newest alive
// one, whatever order engines are destroyed in; an engine being destroyed is current during its
// own teardown); the Unity-style statics (Time, SceneManager, Resources, GameObject::Find...)
// read it. The class shows the host's calls first and, apart, the plumbing the subsystems plug
// in with.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/scene/Ref.h"
#include "platform/engine/tasks/Time.h"

class Component;
class GameObject;
struct TaskRecord;
class AsyncOperation;

// Points in the frame where other subsystems plug in (Engine::AddPhaseHook).
enum class Phase {
    Input,       // input events and UI pointer dispatch, before the start phase
    Tweens,      // after the frame tasks, before LateUpdate
    Draw,        // after LateUpdate: the engine's own preparation (particles, canvas layout)
    Render,      // after Draw, before the end-of-frame tasks: where a backend draws the frame
    EndOfFrame,  // after the end-of-frame tasks, before deferred destruction
};

class Engine {
  public:
    // ---- The host's calls: the front end, `brimly sim` and tests drive the engine with ----

    // Becomes the current engine until destroyed or a newer one is made.
    Engine();
    // Tears every object down (OnDisable, OnDestroy) and then the subsystems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest alive engine. Throws std::logic_error when no engine exists.
    static Engine& Current();
    static Engine* TryCurrent();

    // One frame of `dt` real seconds (scaled by timeScale for game time). Throws
    // std::invalid_argument for a negative or non-finite dt and std::logic_error when called
    // from inside a frame. An exception from game code (Start, Update, a frame task or its wait)
    // leaves Step at the end of the phase it came from; see Component.h.
    //
    // A long frame (a window minimised for minutes, a stop in a debugger) counts as at most
    // maximumDeltaTime(): animations go on where they were instead of jumping to their end.
    // Both clocks are cut alike (Unity cuts only game time), since the real-time clock drives the
    // UI's tweens and waits, which must not jump either. Time over which nothing was due is not
    // cut but passed over: when dt exceeds the maximum, the clocks first skip
    // min(dt, SecondsUntilDue()) as it stood before the frame (time.skippedTime), then advance
    // by the rest, cut to the maximum, which alone is the frame's delta. So a front end that
    // slept until the due time lands on it in one frame, and a tap after a long idle stretch
    // starts its animations from a delta of 0. Frames of at most the maximum (a fixed-step host
    // at 1/60 s) are unaffected.
    void Step(double dt);
    bool inFrame() const { return inFrame_; }

    // The fixed step: FixedUpdate runs once per fixedDeltaTime seconds of game time (a physics
    // step at a fixed rate whatever the display's), as many times in a frame as its game time
    // covers, at most maximumDeltaTime's worth; idle time the clocks passed over is not made up.
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    // Throws std::invalid_argument unless finite and > 0.
    void fixedDeltaTime(double seconds);

    static constexpr double kDefaultMaximumDeltaTime = 0.1;
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    // Throws std::invalid_argument unless finite and > 0.
    void maximumDeltaTime(double seconds);

    // Real seconds from now (the end of the last frame) until the engine next has work: 0 when
    // the next frame has something to do (a start, a tick, a task waiting a frame or a
    // condition, a running tween, a live particle, queued destruction or scene loading), the
    // earliest deadline of a timed wait or delayed destroy (game-time ones divided by the time
    // scale), kNever when nothing waits. Input is not counted: a front end wakes on it, steps a
    // frame, and asks again. It sleeps until then (SDL_WaitEventTimeout).
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    double SecondsUntilDue();

    const TimeState& time() const { return time_; }
    void timeScale(float scale);

    // "Tick only while something moves": false when the last frame ran no Update, LateUpdate,
    // task, start, destruction or scene change and no hook called MarkActive. The front end
    // may skip drawing such frames.
    bool lastFrameActive() const { return lastFrameActive_; }
    // The same for the frame running now, as far as it has got (a render hook reads it).
    bool frameActive() const { return frameActive_; }

    // Application pause: on a change, calls OnApplicationPause(paused) on every awakened
    // component.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Calls OnApplicationQuit on every awakened component and raises quitRequested().
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Scenes (SceneManager forwards here).
    int activeSceneHandle() const { return activeScene_; }
    const std::string& SceneName(int handle) const;
    bool SceneLoaded(int handle) const;
    // Replaces the active scene by the registered scene `name`: at once outside a frame, at the
    // end of the frame inside one (and from a builder or a running task, at the end of the next
    // frame, as those may belong to the scene being replaced). Throws std::invalid_argument for an
    // unknown name.
    void LoadScene(const std::string& name);
    AsyncOperation LoadSceneAsync(const std::string& name);
    // Frames a background load takes to reach progress 0.9 (at least 1).
    void asyncLoadFrames(int frames);
    static constexpr int kDontDestroyOnLoadScene = -1;

    // Live objects, in creation order (GameObject::All).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t componentCount() const;
    std::size_t runningTaskCount() const;

    // ---- Plumbing: what the engine's own subsystems (tweens, input, UI, physics, scene
    // builders) plug in with; game code has no need of it ----

    // Runs `fn` at `phase` every frame, in order of addition. Returns an id for RemovePhaseHook.
    int AddPhaseHook(Phase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // Subsystems add what they wait for: `fn` answers like SecondsUntilDue. Returns an id
    // for RemoveDueQuery.
    int AddDueQuery(std::function<double()> fn);
    void RemoveDueQuery(int id);

    // A hook that changed something this frame says so, so the frame counts as active.
    void MarkActive() { frameActive_ = true; }

    // Runs `fn` once the current hierarchy walk (activation, destruction) is over, or at once
    // when none is running: the way to change the tree from OnEnable / OnDisable / OnDestroy.
    void Defer(std::function<void()> fn);
    bool walkingHierarchy() const { return walkDepth_ > 0; }

    // While a BuildScope is open, components added to objects made in it wait with Awake and
    // OnEnable until the outermost scope closes; then they run object by object in creation
    // order. Builders can so set a component's fields after AddComponent, the way a template's
    // saved fields are in place before Awake. Scene builders and Resources templates run in one.
    //
    // A build either comes to life whole or not at all. When an Awake or OnEnable throws as the
    // outermost scope closes, or an exception leaves any scope (the builder's own), everything
    // that scope built is torn down at once: its objects are destroyed (OnDisable / OnDestroy
    // for the components that had woken) and components it added to older objects are removed.
    // The exception then reaches the caller (the closing scope's destructor throws it); objects
    // from before the build are left as they were. Errors of that teardown are logged.
    class BuildScope {
      public:
        BuildScope();
        explicit BuildScope(Engine& engine);
        ~BuildScope() noexcept(false);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Engine& engine_;
        int uncaught_;          // exceptions in flight when it opened: more at close = unwinding
        std::size_t mark_ = 0;  // what the engine had built before this scope
    };
    bool building() const { return buildDepth_ > 0; }

    // Per-engine state of another subsystem (tweens, input, UI...), made on first use with
    // T(Engine&) or T() and destroyed with the engine, after its objects.
    struct Subsystem {
        virtual ~Subsystem() = default;
    };
    template <class T>
    T& GetSubsystem();

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct TickList {
        explicit TickList(int s) : slot(s) {}
        int slot;
        std::vector<Component*> items;
        int iterating = 0;
        bool dirty = false;
        void Add(Component* c);
        void Remove(Component* c);
        void Compact();
    };
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    struct WalkGuard {
        Engine& e;
        explicit WalkGuard(Engine& engine) : e(engine) { ++e.walkDepth_; }
        ~WalkGuard();
    };

    static std::size_t NextSubsystemIndex();
    template <class T>
    static std::size_t SubsystemIndex() {
        static const std::size_t index = NextSubsystemIndex();
        return index;
    }

    // Life-cycle plumbing used by GameObject / Component / Transform.
    GameObject* Adopt(std::unique_ptr<GameObject> go);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void ComponentAdded(Component* c);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void QueueDestroyAfter(GameObject* go, double seconds);
    void RunDestruction();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void TearDown(GameObject* go);
    void FreeSubtree(GameObject* go);
    void KillTasks(Component* c);
    void RunHooks(Phase phase);
    void RunDeferred();
    void ActivateScene(const std::string& name);
    void UnloadActiveScene();
    void AdvanceLoads();
    // Something made or changed inside an open build: a new object, or an older one's new
    // components from index `firstNew` on.
    struct Built {
        Ref<GameObject> object;
        std::size_t firstNew = 0;
        bool made = false;
    };
    void EndBuild();
    void DiscardBuild(std::size_t mark);
    void Discard(std::vector<Built>& built);
    void ActivateComponent(Component* c);
    void ActivateComponents(GameObject* go);
    // Pre-order walk of root's subtree, children in order; `take` may change the object and says
    // whether it and the part below it belong to the walk.
    static std::vector<GameObject*> Walk(GameObject* root, bool (*take)(GameObject*));
    void RunStartPhase();
    void RunFixedSteps();
    void Tick(TickList& list, void (Component::*tick)());
    void AddTicks(Component* c);
    void RemoveTicks(Component* c);
    void PurgeRemovedHooks();
    void ForEachAwakened(const std::function<void(Component*)>& fn);
    void CompactObjects();
    void CompactTaskLists();

    // Frame tasks.
    // Returns the task's id: a task that ends before its first wait is freed before this returns.
    std::uint64_t TaskStarted(TaskRecord* r);
    void FileTask(TaskRecord* r);
    void UnfileTask(TaskRecord* r);
    void ResumeTask(TaskRecord* r);
    void RunTaskPhase();
    void RunEndOfFrameTasks();
    void AdvanceClocks(double dt);
    double TaskDue(const TaskRecord& r) const;

    TimeState time_;
    bool inFrame_ = false;
    bool frameActive_ = false;
    bool lastFrameActive_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    int walkDepth_ = 0;
    int buildDepth_ = 0;
    int taskDepth_ = 0;  // tasks being resumed, nested
    std::vector<Built> built_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    bool objectsDirty_ = false;
    TickList starts_{0};
    TickList updates_{1};
    TickList lateUpdates_{2};
    TickList fixedUpdates_{3};
    double fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double fixedTime_ = 0.0;                    // game time the fixed steps have covered
    std::vector<std::unique_ptr<Hook>> hooks_;  // stable: a running hook may add hooks
    int hooksRunning_ = 0;
    bool hooksRemoved_ = false;
    int nextHookId_ = 1;
    std::vector<std::function<void()>> deferred_;
    double maximumDeltaTime_ = kDefaultMaximumDeltaTime;
    struct DueQuery {
        int id;
        std::function<double()> fn;
    };
    std::vector<DueQuery> dueQueries_;
    int nextDueQueryId_ = 1;

    std::vector<std::uint64_t> destroyQueue_;  // packed Ref-style handles
    struct TimedDestroy {
        std::uint64_t handle;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy_;

    std::vector<TaskRecord*> waitingTasks_;
    std::vector<TaskRecord*> endOfFrameTasks_;
    bool waitingDirty_ = false;
    bool endOfFrameDirty_ = false;
    int taskIterating_ = 0;
    std::uint64_t nextTaskId_ = 1;
    std::size_t runningTasks_ = 0;

    struct SceneRecord {
        int handle;
        std::string name;
        bool loaded;
    };
    std::vector<SceneRecord> scenes_;
    int activeScene_ = 0;
    int nextSceneHandle_ = 1;
    std::string pendingLoad_;
    bool hasPendingLoad_ = false;
    std::vector<std::shared_ptr<struct AsyncLoadState>> asyncLoads_;
    int asyncLoadFrames_ = 3;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
};

template <class T>
T& Engine::GetSubsystem() {
    static_assert(std::is_base_of_v<Subsystem, T>, "subsystems derive from Engine::Subsystem");
    std::size_t i = SubsystemIndex<T>();
    if (i >= subsystems_.size()) subsystems_.resize(i + 1);
    if (!subsystems_[i]) {
        if constexpr (std::is_constructible_v<T, Engine&>)
            subsystems_[i] = std::make_unique<T>(*this);
        else
            subsystems_[i] = std::make_unique<T>();
    }
    return static_cast<T&>(*subsystems_[i]);
}
