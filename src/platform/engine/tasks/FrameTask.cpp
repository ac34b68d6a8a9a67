// FrameTask resumption and the clock reads its waits use.
#include "platform/engine/tasks/FrameTask.h"

#include "platform/engine/tasks/Time.h"

void FrameTask::Resume() {
    promise_type& p = handle_.promise();
    // leaf is null until the task first waits or nests another, so the first resume starts the
    // root itself.
    Handle h = p.leaf ? p.leaf : handle_;
    // Cleared before resuming, because the resumed code records its next wait here.
    p.wait = TaskWait{};
    h.resume();
}

std::exception_ptr FrameTask::error() const {
    return handle_ ? handle_.promise().error : nullptr;
}

std::int64_t FrameTask::CurrentFrame() {
    return Time::State().frameCount;
}
double FrameTask::ScaledNow() {
    return Time::State().time;
}
double FrameTask::RealtimeNow() {
    return Time::State().unscaledTime;
}
