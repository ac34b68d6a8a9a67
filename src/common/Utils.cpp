// Utils: each delay task is one wait followed by one call.
#include "common/Utils.h"

#include <stdexcept>

namespace Game::Common {

namespace {
void Run(const Action<>& action) {
    if (!action) throw std::invalid_argument("Utils: the delayed action is missing");
    action();
}
}  // namespace

// Parameters are taken by value: a coroutine keeps its own copies across the wait.
FrameTask Utils::delayCoroutine(Action<> action, float delay) {
    co_await WaitForSeconds{delay};
    Run(action);
}

FrameTask Utils::delayCoroutineOneSecond(Action<> action) {
    co_await oneSecond;
    Run(action);
}

FrameTask Utils::delayCoroutineRealtime(Action<> action, float delay) {
    co_await WaitForSecondsRealtime{delay};
    Run(action);
}

FrameTask Utils::endFrameCoroutine(Action<> action) {
    co_await WaitForEndOfFrame{};
    Run(action);
}

bool Utils::isBeetween(float param, float a, float b) {
    return (param <= a && param >= b) || (param <= b && param >= a);
}

}  // namespace Game::Common
