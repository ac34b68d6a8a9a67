// The browser's analytics check: the desktop's check of the log, without a thread.
#include "platform/web/WebAnalytics.h"

void WebAnalytics::CheckAndFixDependenciesAsync(Action<int> done) {
    const int status = Check(*log());
    if (done) done(status);
}
