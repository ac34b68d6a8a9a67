// The sim's analytics: a count of checks under way, lowered by the checks' own handlers.
#include "app/sim/SimAnalytics.h"

#include <chrono>

#include "platform/engine/base/Debug.h"

namespace Brimly::Sim {

void SimAnalytics::CheckAndFixDependenciesAsync(Action<int> done) {
    {
        std::lock_guard lock(mutex_);
        ++pending_;
    }
    inner_.CheckAndFixDependenciesAsync([this, done = std::move(done)](int status) {
        done(status);
        std::lock_guard lock(mutex_);
        --pending_;
        done_.notify_all();
    });
}

void SimAnalytics::AwaitChecks() {
    constexpr auto kPatience = std::chrono::seconds(10);
    std::unique_lock lock(mutex_);
    if (!done_.wait_for(lock, kPatience, [this] { return pending_ == 0; }))
        Debug::LogError("sim: the analytics check did not complete within 10 s; going on");
}

}  // namespace Brimly::Sim
