// WebAnalytics: the analytics service of the browser build. Events go to the same EventLog as
// on the desktop (analytics.jsonl in the data folder, which the page keeps in localStorage);
// the readiness check runs at once on the frame thread, as a page without threads has no other.
#pragma once

#include "platform/sdk/FileAnalytics.h"

class WebAnalytics : public FileAnalytics {
  public:
    using FileAnalytics::FileAnalytics;
    // Answers `done` before returning.
    void CheckAndFixDependenciesAsync(Action<int> done) override;
};
