// FrameTask resumption and the clock reads its waits use.
#include "platform/engine/tasks/FrameTask.h"

#include "platform/engine/scene/Engine.h"

// Continues a task at its leaf coroutine if one is set, otherwise at its own handle, clearing the
// old wait first so that one set while the body runs is kept.
void FrameTask::Resume() {
    promise_type& p = handle_.promise();
    Handle h = p.leaf ? p.leaf : handle_;
    p.wait = TaskWait{};
    h.resume();
}

std::exception_ptr FrameTask::error() const {
    return handle_ ? handle_.promise().error : nullptr;
}

std::int64_t FrameTask::CurrentFrame() {
    return Engine::Current().time().frameCount;
}
double FrameTask::ScaledNow() {
    return Engine::Current().time().time;
}
double FrameTask::RealtimeNow() {
    return Engine::Current().time().unscaledTime;
}
