// TaskRecord: the engine's bookkeeping for one running FrameTask (its owner, its place in the
// wait lists). Internal to the engine; game code holds TaskHandle values.
#pragma once

#include <cstdint>

#include "platform/engine/tasks/FrameTask.h"

class Component;

struct TaskRecord {
    enum List : std::uint8_t { kNone, kWaiting, kEndOfFrame };
    FrameTask task;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    int listIndex = -1;
    List list = kNone;
    bool running = false;  // inside Resume or a poll: freeing must wait
    bool killed = false;
};
