// Engine: the frame loop, the life-cycle plumbing behind GameObject and Component, the frame-task
// scheduler and scene switching.
#include "platform/engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/tasks/TaskRecord.h"

namespace {
// Changed only through MakeCurrent, so the current engine and the clocks that Time reads switch
// together.
Engine* g_current = nullptr;

// Makes `e` (or none) the current engine, whose clocks Time and the frame tasks read.
void MakeCurrent(Engine* e, TimeState* clock, const double* fixedDeltaTime) {
    g_current = e;
    Time::Use({clock, fixedDeltaTime});
}

// Every live engine, oldest first: the newest is current, so destroying them in any order
// leaves a live one current (or none).
std::vector<Engine*>& LiveEngines() {
    // A function-local static is built at the first call, so an Engine that is itself a static
    // object finds the list ready.
    static std::vector<Engine*> live;
    return live;
}

// Packs an object's slot index into the high 32 bits and its generation into the low 32: slot 3,
// generation 5 gives 0x0000000300000005. The destruction queues hold these handles instead of
// pointers, because an object may be freed before its entry is reached.
std::uint64_t Pack(const Object* o) {
    return (std::uint64_t(o->slotIndex()) << 32) | o->slotGeneration();
}
// The inverse of Pack. The first cast keeps the slot index, the second cuts the handle down to the
// generation. Callers must expect null for an object that is gone.
Object* Unpack(std::uint64_t h) {
    return Object::Resolve(static_cast<std::uint32_t>(h >> 32), static_cast<std::uint32_t>(h));
}

// Closes the gaps in place and keeps the order. The write position never passes the read position,
// so no record is overwritten before it has been moved. Each listIndex is rewritten because
// UnfileTask uses it to find the entry; this must not run while a phase walks the list.
void CompactTasks(std::vector<TaskRecord*>& l) {
    std::size_t w = 0;
    for (TaskRecord* t : l) {
        if (!t) continue;
        t->listIndex = static_cast<int>(w);
        l[w++] = t;
    }
    l.resize(w);
}

// Restores a counter when a phase is left, also by an exception from game code.
struct CounterGuard {
    int& n;
    explicit CounterGuard(int& c) : n(c) { ++n; }
    ~CounterGuard() { --n; }
};

// Rethrowing is the way to get at the type behind an exception_ptr. The text is copied into the
// returned string, so it outlives the exception.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

// One component's failure must not cost the others of its phase their turn: the phase keeps
// the first exception for the caller of Step and logs any further ones.
class PhaseErrors {
  public:
    explicit PhaseErrors(const char* phase) : phase_(phase) {}
    // Call it from inside a catch block, where current_exception is set.
    void Catch() { Add(std::current_exception()); }
    // Runs one member's turn of the phase, keeping what it throws.
    template <class F>
    void Run(F&& turn) {
        try {
            turn();
        } catch (...) {
            Catch();
        }
    }
    void Add(std::exception_ptr error) {
        if (!first_) {
            first_ = std::move(error);
            return;
        }
        Debug::LogError(std::string("Engine: another error in the ") + phase_ + ": " +
                        Describe(error));
    }
    // Called at the end of a phase, after its counters are restored and its lists compacted, so
    // the exception leaves the engine ready for the next Step. The exchange empties the slot
    // before throwing.
    void Rethrow() {
        if (first_) std::rethrow_exception(std::exchange(first_, nullptr));
    }

  private:
    const char* phase_;
    std::exception_ptr first_;
};
}  // namespace

// ---- tick lists --------------------------------------------------------------------------

void Engine::TickList::Add(Component* c) {
    // An index of -1 means the component is not in this list, so adding twice has no effect.
    // RunStartPhase and AddTicks rely on that.
    if (c->listIndex_[slot] >= 0) return;
    c->listIndex_[slot] = static_cast<int>(items.size());
    items.push_back(c);
}

// Leaves a null in place of the component. During a walk the gap must stay, since closing it would
// shift later components under the running index and one would lose its turn; Tick compacts when
// its walk is over.
void Engine::TickList::Remove(Component* c) {
    int i = c->listIndex_[slot];
    if (i < 0) return;
    items[static_cast<std::size_t>(i)] = nullptr;
    c->listIndex_[slot] = -1;
    dirty = true;
    if (iterating == 0) Compact();
}

void Engine::TickList::Compact() {
    std::size_t w = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->listIndex_[slot] = static_cast<int>(w);
        items[w++] = c;
    }
    items.resize(w);
    dirty = false;
}

// ---- construction ------------------------------------------------------------------------

Engine::Engine() {
    // The newest engine becomes the current one, so statics reached from here on belong to it.
    LiveEngines().push_back(this);
    MakeCurrent(this, &time_, &fixedDeltaTime_);
    // This scene's record stays loaded and its handle is never the active one, so
    // UnloadActiveScene passes over the objects that carry it.
    scenes_.push_back({kDontDestroyOnLoadScene, "DontDestroyOnLoad", true});
    // A nameless scene is active from the start, so objects made before the first LoadScene have a
    // scene to belong to and are unloaded with it.
    activeScene_ = nextSceneHandle_++;
    scenes_.push_back({activeScene_, "", true});
}

Engine::~Engine() {
    tearingDown_ = true;
    MakeCurrent(
        this, &time_,
        &fixedDeltaTime_);  // OnDestroy and the subsystems' teardown reach this engine's statics
    // OnDestroy may make new objects; they go in the next round.
    for (int round = 0; round < 16 && !objects_.empty(); ++round) {
        // Walks by index because OnDestroy may append objects and move the vector's storage. Only
        // roots are destroyed here, since children go with their parent. The limit of 16 rounds
        // ends the loop even if callbacks keep making objects.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* go = objects_[i].get();
            if (go && !go->dead_ && !go->transform_->parent_) DestroyNow(go);
        }
        CompactObjects();
    }
    objects_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    auto& live = LiveEngines();
    std::erase(live, this);
    // time_ and fixedDeltaTime_ are members of this engine, so Time has to be pointed at another
    // engine's clocks, or at none, before they disappear.
    Engine* next = live.empty() ? nullptr : live.back();
    MakeCurrent(next, next ? &next->time_ : nullptr, next ? &next->fixedDeltaTime_ : nullptr);
}

// Drops the empty slots left by FreeSubtree and renumbers storeIndex_, by which FreeSubtree finds
// an object's owning pointer. It moves entries, so it must not run while something walks objects_
// by index.
void Engine::CompactObjects() {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->storeIndex_ = i;
    objectsDirty_ = false;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no Engine exists: create one (or a Host) first");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

// One counter serves all engines and every call uses up a number, so a caller has to keep the
// index it was given.
std::size_t Engine::NextSubsystemIndex() {
    static std::size_t next = 0;
    return next++;
}

// Only the outermost walk runs the deferred work; an inner guard just lowers the depth.
Engine::WalkGuard::~WalkGuard() {
    if (--e.walkDepth_ == 0) e.RunDeferred();
}

Engine::BuildScope::BuildScope() : BuildScope(Engine::Current()) {}
Engine::BuildScope::BuildScope(Engine& engine)
    : engine_(engine), uncaught_(std::uncaught_exceptions()), mark_(engine.built_.size()) {
    ++engine_.buildDepth_;
}

// A scope that ends normally inside another leaves its entries in built_, so they are activated,
// or undone, with the outermost one. EndBuild runs game code that may throw, hence
// noexcept(false).
Engine::BuildScope::~BuildScope() noexcept(false) {
    // Lowered before EndBuild, so objects that an Awake creates there are activated at once
    // instead of being filed into a build that is already closing.
    --engine_.buildDepth_;
    // Compares with the count taken at construction, because a scope may be opened while another
    // exception is already unwinding. Opened at 1 and still 1 means success; 2 means that this
    // scope's own body threw.
    if (std::uncaught_exceptions() > uncaught_) {
        engine_.DiscardBuild(mark_);  // unwinding: nothing may escape
        return;
    }
    if (engine_.buildDepth_ == 0) engine_.EndBuild();
}

void Engine::EndBuild() {
    std::vector<Built> built;
    // Takes the list away first: a scope opened by an Awake below then starts with an empty built_
    // and a mark of 0.
    built.swap(built_);
    // All objects are released before any is activated, so an Awake that switches on another
    // object of the same build finds it ready. The second loop may then reach components that are
    // already awake, and ActivateComponent skips those.
    for (Built& b : built)
        if (GameObject* go = b.object.Get()) go->pendingBuild_ = false;
    try {
        for (Built& b : built) {
            GameObject* go = b.object.Get();
            if (go && !go->dead_) ActivateComponents(go);
        }
    } catch (...) {
        Discard(built);
        throw;
    }
}

void Engine::DiscardBuild(std::size_t mark) {
    // The mark is the size of built_ when the scope opened. With mark 3 and five entries, entries
    // 3 and 4 are undone, and 0 to 2 stay with the outer scope.
    if (mark >= built_.size()) return;
    std::vector<Built> built(
        std::make_move_iterator(built_.begin() + static_cast<std::ptrdiff_t>(mark)),
        std::make_move_iterator(built_.end()));
    // The entries are taken out of built_ before any OnDestroy runs, so it no longer holds what is
    // being undone.
    built_.resize(mark);
    Discard(built);
}

// Newest first, so children made after their parents go before them.
void Engine::Discard(std::vector<Built>& built) {
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        GameObject* go = it->object.Get();
        // The Ref reads as missing if the object was already destroyed during the build.
        if (!go) continue;
        go->pendingBuild_ = false;
        try {
            // An object made in the build goes whole. An older one loses only the components from
            // firstNew on, last first: with firstNew 2 and four components, indices 3 and 2 are
            // destroyed and 0 and 1 stay.
            if (it->made) {
                DestroyNow(go);
                continue;
            }
            for (std::size_t i = go->components_.size(); i-- > it->firstNew;)
                DestroyComponentNow(go->components_[i].get());
        } catch (...) {
            Debug::LogError("Engine: error while undoing a failed build of \"" + go->name() +
                            "\": " + Describe(std::current_exception()));
        }
    }
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::timeScale(float scale) {
    Time::timeScale(time_, scale);
}

void Engine::Step(double dt) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected too.
    if (!(dt >= 0.0) || !std::isfinite(dt))
        throw std::invalid_argument("Engine::Step: dt must be finite and >= 0");
    if (inFrame_) throw std::logic_error("Engine::Step called from inside a frame");
    struct FrameGuard {
        Engine& e;
        ~FrameGuard() { e.inFrame_ = false; }
    } frameGuard{*this};
    // Runs before the frame does any work, because the time to pass over is worked out from what
    // earlier frames left waiting.
    AdvanceClocks(dt);
    inFrame_ = true;
    frameActive_ = false;
    // Raised before any game code of the frame, so RunTaskPhase can tell waits stamped in this
    // frame from older ones.
    time_.frameCount++;

    RunHooks(Phase::Input);

    RunStartPhase();

    RunFixedSteps();

    Tick(updates_, &Component::Update);

    RunTaskPhase();
    RunHooks(Phase::Tweens);

    Tick(lateUpdates_, &Component::LateUpdate);

    RunHooks(Phase::Draw);
    RunHooks(Phase::Render);
    RunEndOfFrameTasks();
    RunHooks(Phase::EndOfFrame);
    RunDestruction();

    if (hasPendingLoad_) {
        // Cleared before the scene is built, so a LoadScene called by the builder is kept for the
        // next frame and a builder that throws is not run again.
        hasPendingLoad_ = false;
        frameActive_ = true;
        ActivateScene(pendingLoad_);
    }
    AdvanceLoads();
    lastFrameActive_ = frameActive_;
}

// Components enabled in this phase start in it too. One whose Start throws counts as started
// and ticks like the others.
void Engine::RunStartPhase() {
    if (starts_.items.empty()) return;
    frameActive_ = true;
    PhaseErrors errors("start phase");
    // Each round takes the whole list and lets new arrivals collect in the emptied one, until a
    // round brings none. The position is reset to -1 for every member of the batch, since it no
    // longer refers to anything in starts_.items.
    while (!starts_.items.empty()) {
        std::vector<Component*> batch;
        batch.swap(starts_.items);
        for (Component* c : batch)
            if (c) c->listIndex_[starts_.slot] = -1;
        for (Component* c : batch) {
            // A component disabled by an earlier Start in the batch is skipped. One disabled and
            // enabled again is both here and in the new list; started_ keeps it from starting
            // twice.
            if (!c || !c->enabledActive_ || c->started_) continue;
            c->started_ = true;
            errors.Run([c] { c->Start(); });
            // Ticks begin only after Start, and not if Start switched the component off. If Start
            // disabled and re-enabled it, the ticks are already there and adding them again does
            // nothing.
            if (c->enabledActive_) AddTicks(c);
        }
        if (starts_.items.empty()) {
            batch.clear();
            starts_.items.swap(batch);  // keep the capacity
        }
    }
    errors.Rethrow();
}

void Engine::RunFixedSteps() {
    // Game time the frame counted (idle time the clocks passed over is left out), in whole steps;
    // the rest waits for the next frame.
    fixedTime_ += time_.deltaTime;
    // With a step of 0.02 and 0.05 of game time this runs two steps and keeps 0.01. The epsilon
    // lets a step run when rounding left the sum just short, and the max stops that from leaving a
    // negative rest. The step is deducted before the tick, so a throwing FixedUpdate does not
    // repeat it.
    while (fixedTime_ + Time::kEpsilon >= fixedDeltaTime_) {
        fixedTime_ = std::max(0.0, fixedTime_ - fixedDeltaTime_);
        Tick(fixedUpdates_, &Component::FixedUpdate);
    }
}

void Engine::fixedDeltaTime(double seconds) {
    // Zero must be refused: RunFixedSteps would deduct nothing and never leave its loop.
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("Engine::fixedDeltaTime must be finite and > 0");
    fixedDeltaTime_ = seconds;
}

// A frame longer than maximumDeltaTime_ first passes over the stretch in which nothing is due,
// then counts at most one maximum step; the rest is dropped. With dt 10, a maximum of 0.1 and the
// next thing due in 4, skip is 4, step is 0.1 and unscaledTime grows by 4.1.
void Engine::AdvanceClocks(double dt) {
    double skip = 0.0;
    double step = dt;
    if (dt > maximumDeltaTime_) {
        skip = std::min(dt, SecondsUntilDue());
        step = std::min(dt - skip, maximumDeltaTime_);
    }
    time_.skippedTime = skip;
    time_.unscaledDeltaTime = step;
    // deltaTime leaves the skipped stretch out, while time below includes it. Timed waits
    // therefore see the full advance, but motion per frame stays within the maximum.
    time_.deltaTime = step * time_.timeScale;
    time_.unscaledTime += skip + step;
    time_.time += (skip + step) * time_.timeScale;
}

void Engine::maximumDeltaTime(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("Engine::maximumDeltaTime must be finite and > 0");
    maximumDeltaTime_ = seconds;
}

// ---- due times ---------------------------------------------------------------------------

double Engine::TaskDue(const TaskRecord& r) const {
    const TaskWait& w = r.task.wait();
    switch (w.kind) {
        case TaskWait::kScaled:
            // Game time stands still at a scale of 0, so the wait cannot end; this also avoids the
            // division by zero.
            if (time_.timeScale <= 0.0f) return kNever;
            // Turns game time into real seconds: a wait until 12 at time 10 with scale 0.5 is due
            // in 4.
            return std::max(0.0, (w.until - time_.time) / time_.timeScale);
        case TaskWait::kRealtime:
            return std::max(0.0, w.until - time_.unscaledTime);
        default:  // the next frame, a polled condition, the end of a frame
            return 0.0;
    }
}

// Gives the real seconds until something needs a frame. Starts, per-frame ticks, end-of-frame
// tasks, queued destruction and scene loads need the very next one, so they answer 0. What depends
// on a clock is compared below, and the earliest wins.
double Engine::SecondsUntilDue() {
    if (!starts_.items.empty() || !updates_.items.empty() || !lateUpdates_.items.empty() ||
        !endOfFrameTasks_.empty() || !destroyQueue_.empty() || !deferred_.empty() ||
        hasPendingLoad_ || !asyncLoads_.empty())
        return 0.0;
    double due = kNever;
    for (const TaskRecord* r : waitingTasks_)
        if (r) due = std::min(due, TaskDue(*r));
    for (const TimedDestroy& t : timedDestroy_) {
        if (time_.timeScale <= 0.0f) break;
        due = std::min(due, std::max(0.0, (t.at - time_.time) / time_.timeScale));
    }
    // FixedUpdate does not need every frame, only the one that completes the next step: with a
    // step of 0.02, 0.01 collected and scale 0.5, that is 0.02 real seconds away.
    if (!fixedUpdates_.items.empty() && time_.timeScale > 0.0f)
        due = std::min(due, std::max(0.0, (fixedDeltaTime_ - fixedTime_) / time_.timeScale));
    for (const DueQuery& q : dueQueries_) {
        // Nothing can be earlier than now, so the remaining callbacks are not asked.
        if (due <= 0.0) break;
        due = std::min(due, std::max(0.0, q.fn()));
    }
    return due;
}

// The callback gives real seconds from now, as it is compared with the other due times; a negative
// answer counts as 0. The returned id is what RemoveDueQuery takes.
int Engine::AddDueQuery(std::function<double()> fn) {
    if (!fn) throw std::invalid_argument("AddDueQuery: empty callback");
    const int id = nextDueQueryId_++;
    dueQueries_.push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveDueQuery(int id) {
    std::erase_if(dueQueries_, [id](const DueQuery& q) { return q.id == id; });
}

// Components the tick adds or removes wait for the next frame's tick.
void Engine::Tick(TickList& list, void (Component::*tick)()) {
    if (list.items.empty()) return;
    frameActive_ = true;
    PhaseErrors errors("tick");
    {
        CounterGuard g(list.iterating);
        // The count is fixed before the walk: components added by a tick lie beyond it, and
        // removed ones leave nulls inside it. Access is by index because an addition may move the
        // storage.
        const std::size_t n = list.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.items[i];
            if (!c) continue;
            errors.Run([c, tick] { (c->*tick)(); });
        }
    }
    // Comes after the inner block, when the walk counter is back down, and before the rethrow, so
    // the gaps are closed even when a component threw.
    if (list.dirty) list.Compact();
    errors.Rethrow();
}

void Engine::AddTicks(Component* c) {
    // A component whose ticks are switched off enters none of the lists, even when it starts or is
    // enabled again.
    if (!c->tickEnabled_) return;
    if (c->tickFlags_ & Component::kTicksUpdate) updates_.Add(c);
    if (c->tickFlags_ & Component::kTicksLateUpdate) lateUpdates_.Add(c);
    if (c->tickFlags_ & Component::kTicksFixedUpdate) fixedUpdates_.Add(c);
}

// Needs no look at tickFlags_, since Remove ignores a component that is not in the list.
void Engine::RemoveTicks(Component* c) {
    updates_.Remove(c);
    lateUpdates_.Remove(c);
    fixedUpdates_.Remove(c);
}

int Engine::AddPhaseHook(Phase phase, std::function<void()> fn) {
    if (!fn) throw std::invalid_argument("AddPhaseHook: empty callback");
    int id = nextHookId_++;
    // Each hook has its own allocation, so the one being run stays where it is when it adds
    // another and the vector grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(fn)}));
    return id;
}

void Engine::RemovePhaseHook(int id) {
    for (auto& h : hooks_) {
        if (h->id != id) continue;
        h->removed = true;  // freed once no hook runs: it may be removing itself
        hooksRemoved_ = true;
    }
    PurgeRemovedHooks();
}

// Runs the hooks of one phase in the order they were added; one added meanwhile waits for the next
// call. There is no PhaseErrors here: a hook that throws leaves at once, and later hooks of the
// phase do not run. hooksRemoved_ stays set in that case, so a later call does the purge.
void Engine::RunHooks(Phase phase) {
    {
        CounterGuard g(hooksRunning_);
        const std::size_t n = hooks_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Hook* h = hooks_[i].get();
            if (h->phase == phase && !h->removed) h->fn();
        }
    }
    PurgeRemovedHooks();
}

void Engine::PurgeRemovedHooks() {
    if (hooksRunning_ > 0 || !hooksRemoved_) return;
    std::erase_if(hooks_, [](const auto& h) { return h->removed; });
    hooksRemoved_ = false;
}

// Outside a teardown the work runs at once. During one it waits until the outermost WalkGuard
// ends, so it cannot change the objects being walked.
void Engine::Defer(std::function<void()> fn) {
    if (walkDepth_ == 0) {
        fn();
        return;
    }
    deferred_.push_back(std::move(fn));
}

void Engine::RunDeferred() {
    // Loops because a deferred call may leave more work behind. The batch is moved out first, so
    // such work goes into a fresh list rather than the one being iterated.
    while (!deferred_.empty() && walkDepth_ == 0) {
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : batch) fn();
    }
}

std::size_t Engine::componentCount() const {
    std::size_t n = 0;
    for (const auto& go : objects_)
        if (go) n += go->components_.size();
    return n;
}

std::size_t Engine::runningTaskCount() const {
    return runningTasks_;
}

// ---- objects and the life cycle ----------------------------------------------------------

GameObject* Engine::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    raw->sceneHandle_ = activeScene_;
    // FreeSubtree finds the owning pointer through this index, so it has to match the place the
    // object is about to take.
    raw->storeIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    if (buildDepth_ > 0) {
        // While this is set, ActivateComponent does nothing, so no callback runs on a half-built
        // object. EndBuild or Discard clears it.
        raw->pendingBuild_ = true;
        built_.push_back({Ref<GameObject>(raw), 0, true});
    }
    return raw;
}

// Expects the component to be already the last one in components_, as the index recorded for
// undoing is size() - 1.
void Engine::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->dead_) throw std::logic_error("AddComponent on an object that is being destroyed");
    if (buildDepth_ > 0 && !go->pendingBuild_) {
        // An older object gets a component inside a build: it waits for the scope too.
        go->pendingBuild_ = true;
        built_.push_back({Ref<GameObject>(go), go->components_.size() - 1, false});
    }
    if (go->activeInHierarchy_) ActivateComponent(c);
}

void Engine::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->isTransform_ || go->pendingBuild_ || c->tearingDown_) return;
    if (!c->awakened_) {
        // Set before the call, so an Awake that leads back here, for example by toggling its
        // object, is not run a second time.
        c->awakened_ = true;
        c->Awake();
        // Awake may have deactivated its own object; OnEnable then waits for the next activation.
        if (!go->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledActive_) EnableComponent(c);
}

// The component is in all its lists before OnEnable runs, so an OnEnable that disables it again
// undoes a complete state. One that has not started waits in the start list; one that has goes
// straight back to ticking.
void Engine::EnableComponent(Component* c) {
    c->enabledActive_ = true;
    if (!c->started_) {
        starts_.Add(c);
    } else {
        AddTicks(c);
    }
    for (int k = 0; k < c->registries_.count; ++k) c->registries_.of[k](*this).Add(c, k);
    c->OnEnable();
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledActive_) return;
    // Cleared first, so a nested call made by the cleanup below or by OnDisable returns at once
    // and OnDisable runs once.
    c->enabledActive_ = false;
    starts_.Remove(c);
    RemoveTicks(c);
    for (int k = 0; k < c->registries_.count; ++k) c->registries_.of[k](*this).Remove(c, k);
    KillTasks(c);
    c->OnDisable();
}

// Two passes: first the flags of the whole newly active part, so callbacks see a settled
// hierarchy; then the components, object by object, skipping any that callbacks switched back.
void Engine::Activate(GameObject* root) {
    // Expects the part above root to be active, since the parent is not checked. The walk stops at
    // an object that is switched off itself, which keeps its whole subtree inactive.
    std::vector<GameObject*> order = Walk(root, [](GameObject* go) {
        if (!go->activeSelf_ || go->activeInHierarchy_ || go->dead_) return false;
        go->activeInHierarchy_ = true;
        return true;
    });
    for (GameObject* go : order) ActivateComponents(go);
}

void Engine::ActivateComponents(GameObject* go) {
    // Indexed, with the size read afresh each time, because callbacks may add components. It stops
    // as soon as one of them deactivates the object.
    for (std::size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
        ActivateComponent(go->components_[i].get());
}

void Engine::Deactivate(GameObject* root) {
    std::vector<GameObject*> order = Walk(root, [](GameObject* go) {
        if (!go->activeInHierarchy_) return false;
        go->activeInHierarchy_ = false;
        return true;
    });
    // Mirrors Activate: the flags are all down before the first OnDisable. If a callback activates
    // the object again, its remaining components are left enabled.
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_; ++i)
            DisableComponent(go->components_[i].get());
    }
}

// Visits parents before children and siblings in order. A false from take leaves out the object
// and everything below it. Children are pushed in reverse because the stack hands back the last
// one first: A with children B and C, and D under B, gives A, B, D, C.
std::vector<GameObject*> Engine::Walk(GameObject* root, bool (*take)(GameObject*)) {
    std::vector<GameObject*> order;
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!take(t->gameObject_)) continue;
        order.push_back(t->gameObject_);
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

// Repeated requests are dropped, so an object is queued once. Nothing is freed here;
// RunDestruction does that at the end of the frame.
void Engine::QueueDestroy(GameObject* go) {
    if (go->destroyQueued_ || go->dead_) return;
    go->destroyQueued_ = true;
    destroyQueue_.push_back(Pack(go));
}

void Engine::QueueDestroy(Component* c) {
    if (c->isTransform_)
        throw std::logic_error("Destroy(Transform): destroy the GameObject instead");
    if (c->destroyQueued_ || c->tearingDown_) return;
    c->destroyQueued_ = true;
    destroyQueue_.push_back(Pack(c));
}

void Engine::QueueDestroyAfter(GameObject* go, double seconds) {
    if (seconds <= 0.0) {
        QueueDestroy(go);
        return;
    }
    // The moment is kept in game time, so the delay stretches with timeScale and stands still at
    // 0.
    timedDestroy_.push_back({Pack(go), time_.time + seconds});
}

void Engine::RunDestruction() {
    if (!timedDestroy_.empty()) {
        frameActive_ = true;
        for (auto& t : timedDestroy_) {
            // The epsilon accepts a clock that rounding left just short. A timer that has run out
            // moves its object to the queue that is emptied below, so it goes in this same frame.
            // Handle 0 marks the entry for removal.
            if (time_.time + Time::kEpsilon < t.at) continue;
            if (auto* go = dynamic_cast<GameObject*>(Unpack(t.handle))) QueueDestroy(go);
            t.handle = 0;
        }
        timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(),
                                           [](const TimedDestroy& t) { return t.handle == 0; }),
                            timedDestroy_.end());
    }
    if (destroyQueue_.empty()) {
        if (objectsDirty_) CompactObjects();  // a failed build may have freed objects
        return;
    }
    frameActive_ = true;
    // OnDestroy may destroy more; those go in the same phase.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        // Swapped out because OnDestroy may queue more while the batch runs. Whatever is left
        // after 64 rounds stays queued for the next frame.
        std::vector<std::uint64_t> batch;
        batch.swap(destroyQueue_);
        for (std::uint64_t h : batch) {
            Object* o = Unpack(h);
            // The object went earlier, for instance together with its parent.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    if (objectsDirty_) CompactObjects();
}

// Works in three steps over the intact hierarchy: deactivate, which brings OnDisable; mark
// everything dead, so AddComponent and further Destroy calls are refused or ignored; then
// OnDestroy, parents first. Memory is freed later, by FreeSubtree.
void Engine::TearDown(GameObject* root) {
    WalkGuard guard(*this);
    if (root->activeInHierarchy_) Deactivate(root);
    std::vector<GameObject*> order = Walk(root, [](GameObject* go) {
        go->dead_ = true;
        return true;
    });
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->tearingDown_) continue;
            c->tearingDown_ = true;
            DisableComponent(c);  // one re-enabled by a callback after the deactivation
            if (c->awakened_ && !c->isTransform_) c->OnDestroy();
        }
    }
}

void Engine::DestroyNow(GameObject* go) {
    // Also ends a nested call for an object whose teardown is already under way.
    if (go->dead_) return;
    TearDown(go);
    // Only after the callbacks, which may still look at the parent; and before freeing, so the
    // parent does not keep a pointer to a freed child.
    go->transform_->Detach();
    FreeSubtree(go);
}

void Engine::FreeSubtree(GameObject* go) {
    std::vector<GameObject*> order;
    std::vector<Transform*> stack{go->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t->gameObject_);
        for (Transform* child : t->children_) stack.push_back(child);
    }
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(order.size());
    for (GameObject* o : order) {
        // Moving the pointer out leaves a null slot and shifts nothing, so a caller walking
        // objects_ by index can go on.
        owned.push_back(std::move(objects_[o->storeIndex_]));
        objectsDirty_ = true;  // callers compact once they stop walking the store
    }
    // Children first, so no parent is freed under a live child.
    while (!owned.empty()) owned.pop_back();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    // When the whole object is going, TearDown calls OnDestroy for its components, so there is
    // nothing to do here.
    if (go->dead_ || c->tearingDown_) return;
    {
        WalkGuard guard(*this);
        c->tearingDown_ = true;
        DisableComponent(c);
        if (c->awakened_) c->OnDestroy();
    }
    auto& list = go->components_;
    // Searched for only now, because the callbacks above may have changed the positions. The
    // component is moved out before the erase, so its destructor runs when the list is whole
    // again.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            std::unique_ptr<Component> owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;  // the platform reports changes only
    paused_ = paused;
    ForEachAwakened([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
    // OnApplicationQuit goes out once, however often Quit is called.
    if (quitRequested_) return;
    quitRequested_ = true;
    ForEachAwakened([](Component* c) { c->OnApplicationQuit(); });
}

// By index: a callback may make objects and components.
void Engine::ForEachAwakened(const std::function<void(Component*)>& fn) {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go || go->dead_) continue;
        for (std::size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if (c->awakened_ && !c->isTransform_) fn(c);
        }
    }
}

// ---- frame tasks -------------------------------------------------------------------------

void Engine::KillTasks(Component* c) {
    if (c->tasks_.empty()) return;
    // Moved out first, because freeing a task destroys its local variables, and their destructors
    // may reach this component again.
    auto records = std::move(c->tasks_);
    c->tasks_.clear();
    for (auto& r : records) {
        UnfileTask(r.get());
        // A task that is running, such as one disabling its own component, cannot have its frame
        // freed beneath it. It goes back to its owner marked as killed, and ResumeTask frees it
        // and lowers the count.
        if (r->running) {
            r->killed = true;  // freed by its resumer once it suspends
            c->tasks_.push_back(std::move(r));
        } else {
            --runningTasks_;
            r.reset();
        }
    }
}

// The record must already be in its owner's tasks_, where ResumeTask looks for it. The id is
// copied first because a task that never waits is freed inside ResumeTask, after which r is
// invalid. An exception before the first wait goes straight to the caller.
std::uint64_t Engine::TaskStarted(TaskRecord* r) {
    const std::uint64_t id = r->id = nextTaskId_++;
    ++runningTasks_;
    frameActive_ = true;
    ResumeTask(r);
    return id;
}

void Engine::FileTask(TaskRecord* r) {
    TaskRecord::List want = r->task.wait().kind == TaskWait::kEndOfFrame ? TaskRecord::kEndOfFrame
                                                                         : TaskRecord::kWaiting;
    // A task that waits again in the same list keeps its place, and with it its turn among the
    // others.
    if (r->list == want) return;
    UnfileTask(r);
    auto& list = want == TaskRecord::kEndOfFrame ? endOfFrameTasks_ : waitingTasks_;
    r->list = want;
    r->listIndex = static_cast<int>(list.size());
    list.push_back(r);
}

void Engine::UnfileTask(TaskRecord* r) {
    if (r->list == TaskRecord::kNone) return;
    bool eof = r->list == TaskRecord::kEndOfFrame;
    auto& list = eof ? endOfFrameTasks_ : waitingTasks_;
    list[static_cast<std::size_t>(r->listIndex)] = nullptr;
    (eof ? endOfFrameDirty_ : waitingDirty_) = true;
    r->list = TaskRecord::kNone;
    r->listIndex = -1;
    // During a walk only the gap and the dirty flag are left, and CompactTaskLists closes it
    // afterwards; moving entries now would upset the walk's index.
    if (taskIterating_ == 0) {
        CompactTasks(list);
        (eof ? endOfFrameDirty_ : waitingDirty_) = false;
    }
}

void Engine::ResumeTask(TaskRecord* r) {
    std::exception_ptr error;
    // A killed task skips its body and is only freed below.
    if (!r->killed) {
        r->running = true;
        // LoadScene reads this depth: a load asked for by a task is postponed, so the task's
        // component is not destroyed while the body runs.
        ++taskDepth_;
        try {
            r->task.Resume();
        } catch (...) {
            error = std::current_exception();
        }
        --taskDepth_;
        r->running = false;
    }
    // An exception can arrive by being thrown out of Resume or by being stored in the task; both
    // end the task the same way.
    if (!error) error = r->task.error();
    if (r->killed || r->task.done() || error) {
        UnfileTask(r);
        Component* owner = r->owner;
        auto& list = owner->tasks_;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == r) {
                std::unique_ptr<TaskRecord> owned = std::move(list[i]);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                --runningTasks_;
                break;
            }
        }
        // Thrown only after the record is freed and uncounted, so a failed task leaves nothing
        // behind.
        if (error) std::rethrow_exception(error);
        return;
    }
    FileTask(r);
}

// A wait that throws ends its task like an exception from the task's body: the task is freed
// and the exception leaves Step once, after the other tasks of the phase have had their turn.
void Engine::RunTaskPhase() {
    if (waitingTasks_.empty()) return;
    frameActive_ = true;
    PhaseErrors errors("task phase");
    {
        CounterGuard g(taskIterating_);
        const std::size_t n = waitingTasks_.size();
        // The epsilon lets a wait end in the frame that reaches it even if adding up the clock
        // rounded slightly low.
        const double now = time_.time + Time::kEpsilon;
        const double realNow = time_.unscaledTime + Time::kEpsilon;
        for (std::size_t i = 0; i < n; ++i) {
            TaskRecord* r = waitingTasks_[i];
            if (!r) continue;
            const TaskWait& w = r->task.wait();
            // A wait stamped with the current frame is left for a later one, so a task started
            // during Update does not go on in the same frame.
            if (w.frame >= time_.frameCount) continue;
            bool ready = false;
            switch (w.kind) {
                case TaskWait::kNextFrame:
                case TaskWait::kNone:
                    ready = true;
                    break;
                case TaskWait::kScaled:
                    ready = now >= w.until;
                    break;
                case TaskWait::kRealtime:
                    ready = realNow >= w.until;
                    break;
                case TaskWait::kPoll: {
                    // The condition is game code and may stop this very task. Being marked as
                    // running makes KillTasks flag the record instead of freeing it while its wait
                    // is in use.
                    r->running = true;
                    bool keep = true;
                    std::exception_ptr failed;
                    try {
                        keep = w.poll(w.object);
                    } catch (...) {
                        failed = std::current_exception();
                    }
                    r->running = false;
                    if (failed) r->killed = true;
                    if (r->killed) {
                        ResumeTask(r);  // only frees it: a killed task is never resumed
                        if (failed) errors.Add(failed);
                        continue;
                    }
                    ready = !keep;
                    break;
                }
                case TaskWait::kEndOfFrame:
                    break;
            }
            if (!ready) continue;
            errors.Run([this, r] { ResumeTask(r); });
        }
    }
    CompactTaskLists();
    errors.Rethrow();
}

void Engine::RunEndOfFrameTasks() {
    if (endOfFrameTasks_.empty()) return;
    frameActive_ = true;
    PhaseErrors errors("end-of-frame tasks");
    {
        CounterGuard g(taskIterating_);
        // Every task here waits for exactly this point, so there is no condition to test. One that
        // waits for the end of the frame again keeps its place and runs next frame; one newly
        // filed lies beyond n.
        const std::size_t n = endOfFrameTasks_.size();
        for (std::size_t i = 0; i < n; ++i) {
            TaskRecord* r = endOfFrameTasks_[i];
            if (!r) continue;
            errors.Run([this, r] { ResumeTask(r); });
        }
    }
    CompactTaskLists();
    errors.Rethrow();
}

void Engine::CompactTaskLists() {
    // Both lists are checked, because a task resumed in one phase may stop a task filed in the
    // other list.
    if (waitingDirty_) {
        CompactTasks(waitingTasks_);
        waitingDirty_ = false;
    }
    if (endOfFrameDirty_) {
        CompactTasks(endOfFrameTasks_);
        endOfFrameDirty_ = false;
    }
}

// ---- scenes ------------------------------------------------------------------------------

const std::string& Engine::SceneName(int handle) const {
    static const std::string none;
    for (const auto& s : scenes_)
        if (s.handle == handle) return s.name;
    return none;
}

bool Engine::SceneLoaded(int handle) const {
    for (const auto& s : scenes_)
        if (s.handle == handle) return s.loaded;
    return false;
}

void Engine::LoadScene(const std::string& name) {
    // Checked at the call, so a wrong name fails where it was asked for and not at the end of the
    // frame.
    if (!SceneManager::HasScene(name))
        throw std::invalid_argument("LoadScene: no scene registered as \"" + name + "\"");
    // Switching now would destroy objects whose code is still on the call stack. The name waits
    // for the end of a frame, and a second request before then replaces the first.
    if (inFrame_ || buildDepth_ > 0 || taskDepth_ > 0) {
        pendingLoad_ = name;
        hasPendingLoad_ = true;
        return;
    }
    ActivateScene(name);
}

AsyncOperation Engine::LoadSceneAsync(const std::string& name) {
    if (!SceneManager::HasScene(name))
        throw std::invalid_argument("LoadSceneAsync: no scene registered as \"" + name + "\"");
    auto state = std::make_shared<AsyncLoadState>();
    state->name = name;
    asyncLoads_.push_back(state);
    return AsyncOperation(state);
}

void Engine::asyncLoadFrames(int frames) {
    // At least 1, as AdvanceLoads divides by it.
    asyncLoadFrames_ = std::max(1, frames);
}

void Engine::AdvanceLoads() {
    if (asyncLoads_.empty()) return;
    frameActive_ = true;
    // One load at a time, in the order they were asked for, like a single loading thread.
    auto state = asyncLoads_.front();
    // With asyncLoadFrames_ at 2, progress goes 0.45, then 0.9, and the third call activates the
    // scene.
    if (state->progress < 0.9f) {
        state->framesElapsed++;
        state->progress = std::min(0.9f, 0.9f * static_cast<float>(state->framesElapsed) /
                                             static_cast<float>(asyncLoadFrames_));
        return;  // the load that reaches 0.9 activates at the end of the next frame at soonest
    }
    // A load held back here stays at the front, so those asked for after it wait as well.
    if (!state->allowSceneActivation) return;
    // Removed before the switch, so a builder that throws is not run again in the next frame.
    asyncLoads_.erase(asyncLoads_.begin());
    ActivateScene(state->name);
    state->progress = 1.0f;
    state->isDone = true;
    // The state reads as finished before the callbacks run, and they are moved out so that one may
    // add to completed without disturbing the loop.
    auto callbacks = std::move(state->completed);
    for (auto& fn : callbacks) fn();
}

// Destroys the roots that belong to the active scene, each with its whole subtree whatever scene
// handle its children carry. The slots are compacted only after the index walk.
void Engine::UnloadActiveScene() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go && !go->dead_ && !go->transform_->parent_ && go->sceneHandle_ == activeScene_)
            DestroyNow(go);
    }
    CompactObjects();
    for (auto& s : scenes_)
        if (s.handle == activeScene_) s.loaded = false;
}

void Engine::ActivateScene(const std::string& name) {
    const SceneManager::Builder* builder = SceneManager::FindScene(name);
    // Checked before anything is unloaded, so an unknown name leaves the present scene as it is.
    if (!builder) throw std::invalid_argument("LoadScene: no scene registered as \"" + name + "\"");
    SceneManager::Builder build = *builder;  // the builder may register scenes
    UnloadActiveScene();
    std::erase_if(scenes_, [](const SceneRecord& s) { return !s.loaded; });
    // Every activation gets a new handle, also when the same scene is loaded again, so a handle
    // kept from before reads as not loaded.
    activeScene_ = nextSceneHandle_++;
    scenes_.push_back({activeScene_, name, true});
    // Holds back every Awake until build() has returned, so callbacks see the complete scene. If
    // the builder throws, what it made is undone; the previous scene is already gone by then.
    BuildScope scope(*this);
    build();
}
