// AnalyticsService: the analytics SDK as the game sees it: a readiness check that completes on
// the service's own thread, then named events with at most one integer parameter.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/base/Action.h"

class AnalyticsService {
  public:
    // The check's outcome; anything but Available names why the service cannot work.
    enum DependencyStatus : int {
        Available = 0,
        UnavailableDisabled = 1,
        UnavailableInvalid = 2,
        UnavailableMissing = 3,
        UnavailablePermission = 4,
        UnavailableUpdating = 5,
        UnavailableUpdaterequired = 6,
        UnavailableOther = 7,
    };
    // "UnavailablePermission"; a value outside the list is written as its number.
    static std::string StatusName(int status);

    virtual ~AnalyticsService() = default;

    // Checks (and where it can, fixes) what the service needs, and returns at once. `done` is
    // called once with the status, on a worker thread of the service, not the frame thread.
    virtual void CheckAndFixDependenciesAsync(Action<int> done) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, int value) = 0;

    // The service the game uses, from the frame thread only. Until a program installs another
    // it is a FileAnalytics that keeps its events in memory.
    static AnalyticsService& Current();
    // Installs `service` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<AnalyticsService> SetCurrent(std::shared_ptr<AnalyticsService> service);
};
