// Component: the enabled switch and the tasks a component owns.
#include "platform/engine/scene/Component.h"

#include <stdexcept>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/tasks/TaskRecord.h"

// Name, tag and transform queries go to the owning object, while the enabled and tick switches and
// the task calls become requests to the current engine. The component owns its TaskRecords through
// tasks_, and the engine is handed raw pointers to them, so StopTask unfiles a record before
// erasing it.
Component::Component() = default;

Component::~Component() {
    // With no current engine left, the records are simply freed.
    if (tasks_.empty()) return;
    // Teardown ends tasks at OnDisable; this covers a component freed some other way.
    if (Engine* e = Engine::TryCurrent()) e->KillTasks(this);
    tasks_.clear();
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

void Component::enabled(bool value) {
    if (isTransform_) throw std::logic_error("a Transform cannot be disabled");
    if (enabled_ == value) return;
    enabled_ = value;
    Engine& e = Engine::Current();
    if (value) {
        // On an inactive object, or during teardown, only the flag is stored and nothing is
        // activated.
        if (gameObject_->activeInHierarchy() && !tearingDown_) e.ActivateComponent(this);
    } else {
        e.DisableComponent(this);
    }
}

void Component::tickEnabled(bool value) {
    if (tickEnabled_ == value) return;
    tickEnabled_ = value;
    if (!enabledActive_ || !started_) return;  // enabling or the start phase adds the ticks
    Engine& e = Engine::Current();
    if (value)
        e.AddTicks(this);
    else
        e.RemoveTicks(this);
}

TaskHandle Component::StartTask(FrameTask task) {
    if (!task.valid()) throw std::invalid_argument("StartTask: empty FrameTask");
    if (!enabled_ || !gameObject_->activeInHierarchy() || tearingDown_ || gameObject_->dead_)
        throw std::logic_error("StartTask on \"" + gameObject_->name() +
                               "\": the component must be enabled on an active object");
    auto record = std::make_unique<TaskRecord>();
    record->task = std::move(task);
    record->owner = this;
    TaskRecord* r = record.get();
    // tasks_ owns the record before the engine sees it, and r stays valid when the vector grows
    // because only the unique_ptr moves.
    tasks_.push_back(std::move(record));
    return TaskHandle{Engine::Current().TaskStarted(r)};
}

void Component::StopTask(TaskHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        TaskRecord* r = tasks_[i].get();
        if (r->id != handle.id || r->killed) continue;
        Engine& e = Engine::Current();
        e.UnfileTask(r);
        // A task may stop itself, and its record must not be destroyed while it runs. It is only
        // marked killed and stays in tasks_, where IsTaskRunning and runningTaskCount skip it; the
        // engine's count is lowered here only for a record erased at once.
        if (r->running) {
            r->killed = true;
        } else {
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
            --e.runningTasks_;
        }
        return;
    }
}

void Component::StopAllTasks() {
    if (!tasks_.empty()) Engine::Current().KillTasks(this);
}

bool Component::IsTaskRunning(TaskHandle handle) const {
    for (const auto& r : tasks_)
        if (r->id == handle.id && !r->killed) return true;
    return false;
}

int Component::runningTaskCount() const {
    int n = 0;
    for (const auto& r : tasks_)
        if (!r->killed) ++n;
    return n;
}
