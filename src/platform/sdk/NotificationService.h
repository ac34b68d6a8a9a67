// NotificationService: local notifications as the game sees them: channels, records sent on a
// channel to fire at a time (and repeat), and cancelling them all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;  // 4 is high
    // The options the game leaves at their defaults.
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;
    int lockScreenVisibility = 0;
    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::int64_t fireTime = 0;        // Unix seconds; shown and kept as local date and time
    std::int64_t repeatInterval = 0;  // seconds between fires; 0 fires once
    bool operator==(const Notification&) const = default;
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;

    // Registering an id again replaces that channel.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Returns the notification's id.
    virtual int SendNotification(const Notification& notification,
                                 const std::string& channelId) = 0;
    // Pending and shown ones alike; the channels stay.
    virtual void CancelAllNotifications() = 0;

    // The service the game uses, from the frame thread only. Until a program installs another
    // it is a FileNotificationService that keeps its records in memory.
    static NotificationService& Current();
    // Installs `service` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<NotificationService> SetCurrent(
        std::shared_ptr<NotificationService> service);
};
