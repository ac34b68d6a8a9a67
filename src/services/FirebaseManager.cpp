// FirebaseManager: the check's completion handler runs off the frame thread; it only logs and
// sets the flag.
#include "services/FirebaseManager.h"

#include "platform/engine/base/Debug.h"
#include "platform/sdk/AnalyticsService.h"

namespace Game::Common {

void FirebaseManager::Awake() {
    SingletonDontDestroy::Awake();
    isLogEvent->store(false);
}

void FirebaseManager::Start() {
    SingletonDontDestroy::Start();
    AnalyticsService::Current().CheckAndFixDependenciesAsync([flag = isLogEvent](int status) {
        if (status != AnalyticsService::Available) {
            Debug::LogError(
                "analytics: not all of the analytics service's dependencies could be resolved: " +
                AnalyticsService::StatusName(status));
        }
        // Events go to the service even so; it decides what to do with them.
        flag->store(true, std::memory_order_release);
    });
}

void FirebaseManager::LogEvent(const std::string& key) {
    if (!isLogEvent->load(std::memory_order_acquire)) return;
    AnalyticsService::Current().LogEvent(key);
}

void FirebaseManager::LogEventPlayLevel(int level) {
    if (!isLogEvent->load(std::memory_order_acquire)) return;
    AnalyticsService::Current().LogEvent("play_level", "Level", level);
}

}  // namespace Game::Common
