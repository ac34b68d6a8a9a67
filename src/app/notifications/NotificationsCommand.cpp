// `brimly notifications`: reads notifications.json without changing it.
#include "app/notifications/NotificationsCommand.h"

#include <filesystem>
#include <optional>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/sdk/FileNotificationService.h"

namespace Brimly::Notifications {

namespace {

// Builds one line such as `daily next TIME every 86400 s: "title" - "text"`. `now` comes from the
// caller, so that all lines are worked out against the same moment.
std::string Line(const FileNotificationService::Scheduled& s, std::int64_t now) {
    const Notification& n = s.notification;
    const auto next = FileNotificationService::NextFireTime(n, now);
    // No next time means that the notification will not fire again.
    std::string line =
        s.channelId + " next " +
        (next ? LocalClock::Text(LocalClock::Local(*next)) : std::string("none (fired)"));
    line += n.repeatInterval > 0 ? " every " + std::to_string(n.repeatInterval) + " s" : " once";
    return line + ": \"" + n.title + "\" - \"" + n.text + "\"";
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out) {
    std::optional<std::filesystem::path> dir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --data-dir with a missing or empty value falls through to the error below, which then
        // names the option itself.
        if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            dir = args[++i];
            continue;
        }
        Debug::LogError("notifications: unexpected argument \"" + args[i] + "\"; usage: " + kUsage);
        return 2;
    }
    // Without the option `dir` is empty and the choice of folder is left to DataFolder.
    const FileNotificationService service(DataFolder(dir));
    // Tested before anything is written, so a file that failed to load never shows up as "none
    // scheduled".
    if (!service.loadError().empty()) return 1;
    out << "notifications in " << service.Path().string() << " (next fire times in local time):\n";
    if (service.scheduled().empty()) out << "none scheduled\n";
    const std::int64_t now = LocalClock::Now();
    for (const auto& s : service.scheduled()) out << Line(s, now) << "\n";
    return 0;
}

}  // namespace Brimly::Notifications
