// The analytics service of a sim run: our file analytics, whose readiness check still completes
// on its worker thread, but which the sim waits for at the end of the frame that asked. So the
// events a script sees never depend on how fast that thread happened to be.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/sdk/FileAnalytics.h"

namespace Brimly::Sim {

class SimAnalytics : public AnalyticsService {
  public:
    explicit SimAnalytics(std::shared_ptr<EventLog> log) : log_(log), inner_(std::move(log)) {}

    void CheckAndFixDependenciesAsync(Action<int> done) override;
    void LogEvent(std::string_view name) override { inner_.LogEvent(name); }
    void LogEvent(std::string_view name, std::string_view parameterName, int value) override {
        inner_.LogEvent(name, parameterName, value);
    }

    // Blocks until every check asked for so far has called its handler (at most a few seconds:
    // a check that hangs is the service's fault, and the run goes on).
    void AwaitChecks();
    const std::shared_ptr<EventLog>& log() const { return log_; }

  private:
    std::shared_ptr<EventLog> log_;
    // Declared before the service, whose thread uses them until the service joins it.
    std::mutex mutex_;
    std::condition_variable done_;
    int pending_ = 0;
    FileAnalytics inner_;
};

}  // namespace Brimly::Sim
