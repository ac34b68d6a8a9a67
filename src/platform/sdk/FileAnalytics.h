// FileAnalytics: our analytics service. Events go to an EventLog (analytics.jsonl in the data
// folder); the readiness check makes sure the log's folder exists and takes appends.
#pragma once

#include <memory>
#include <thread>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/EventLog.h"

// The check runs on a thread of this service, one check at a time (a new one waits for the
// last); the service joins it when it goes. A build without threads (the page) checks at once.
// Events are written whatever the check said: a log that cannot be written reports that itself.
class FileAnalytics : public AnalyticsService {
  public:
    explicit FileAnalytics(std::shared_ptr<EventLog> log = std::make_shared<EventLog>());
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void CheckAndFixDependenciesAsync(Action<int> done) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameterName, int value) override;

    const std::shared_ptr<EventLog>& log() const { return log_; }
    // What the check finds, run on the calling thread.
    static int Check(const EventLog& log);

  private:
    std::shared_ptr<EventLog> log_;
    std::thread check_;
};
