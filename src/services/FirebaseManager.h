// FirebaseManager: the analytics facade. It holds every event back until the analytics service
// has checked what it needs, then forwards named events, with at most one integer parameter.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "common/SingletonDontDestroy.h"

namespace Game::Common {

class FirebaseManager : public SingletonDontDestroy<FirebaseManager> {
  public:
    void Awake() override;
    // Starts the analytics service's dependency check.
    void Start() override;

    // Dropped, not queued, while the check has not completed.
    void LogEvent(const std::string& key);
    // "play_level" with "Level" = level.
    void LogEventPlayLevel(int level);

  private:
    // Written once, false to true, by the check's completion on the service's thread; shared,
    // so a completion that comes after this component has gone writes nothing freed.
    std::shared_ptr<std::atomic<bool>> isLogEvent = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Game::Common
