// FileNotificationService: our local notifications. Channels and scheduled records are kept in
// notifications.json in the data folder, replaced atomically on every change, so that the
// `brimly notifications` command (or a system scheduler) can read what the game asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/storage/DataFolderLock.h"
#include "platform/sdk/NotificationService.h"

// A missing file is an empty schedule. A file that is not a regular file of at most 1 MB, cannot
// be read or does not hold the two lists logs one error line and counts as empty; the next
// change replaces it. Every value of every entry is checked (kinds, 64-bit range, times from
// 1970 to 9999, a repeat of at most a year): an entry with a bad one is dropped with one line and
// the rest of the schedule stands. A write that
// fails logs one error line (then stays quiet until one succeeds) and keeps the change in
// memory. An empty folder keeps everything in memory only.
class FileNotificationService : public NotificationService {
  public:
    static constexpr const char* kFileName = "notifications.json";

    struct Scheduled {
        int id = 0;
        std::string channelId;
        Notification notification;
        bool operator==(const Scheduled&) const = default;
    };

    // With a lock, the file is read but written only while the lock says this program owns the
    // folder; without one it is written freely.
    explicit FileNotificationService(std::filesystem::path folder = {},
                                     std::shared_ptr<DataFolderLock> lock = nullptr);

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllNotifications() override;

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    // Empty for a service in memory only.
    const std::filesystem::path& Path() const { return path_; }
    // Why the file found at opening was not taken; empty when it was (or there was none).
    const std::string& loadError() const { return loadError_; }

    // The first fire at or after `now`; none for a one-off already past.
    static std::optional<std::int64_t> NextFireTime(const Notification& n, std::int64_t now);

  private:
    void Load();
    void Write();

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::shared_ptr<DataFolderLock> lock_;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    std::string loadError_;
    bool failing_ = false;
};
