// FileNotificationService: the whole schedule is one small JSON document, rewritten through
// AtomicFile on every change.
#include "platform/sdk/FileNotificationService.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/storage/AtomicFile.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/LocalClock.h"

namespace {

// Keeps channels and scheduled notifications in two lists in memory and mirrors them in one JSON
// file. The constructor loads that file, and each change rewrites it whole from both lists. The
// Json functions write the entries, and the Read functions check and take back what those wrote,
// so a member added on one side needs its match on the other. Nothing here delivers a
// notification; NextFireTime only computes when one is due.
Json ChannelJson(const NotificationChannel& c) {
    Json pattern = Json::Array();
    for (const auto ms : c.vibrationPattern) pattern.Push(ms);
    Json j = Json::Object();
    j.Set("id", c.id);
    j.Set("name", c.name);
    j.Set("description", c.description);
    j.Set("importance", c.importance);
    j.Set("canBypassDnd", c.canBypassDnd);
    j.Set("canShowBadge", c.canShowBadge);
    j.Set("enableLights", c.enableLights);
    j.Set("enableVibration", c.enableVibration);
    j.Set("vibrationPattern", pattern);
    j.Set("lockScreenVisibility", c.lockScreenVisibility);
    return j;
}

Json ScheduledJson(const FileNotificationService::Scheduled& s) {
    const Notification& n = s.notification;
    Json j = Json::Object();
    j.Set("id", s.id);
    j.Set("channel", s.channelId);
    j.Set("title", n.title);
    j.Set("text", n.text);
    j.Set("smallIcon", n.smallIcon);
    // The local time is there for people to read; loading uses only fireTimeUnix.
    j.Set("fireTime", LocalClock::Text(LocalClock::Local(n.fireTime)));
    j.Set("fireTimeUnix", n.fireTime);
    j.Set("repeatInterval", n.repeatInterval);
    return j;
}

// Takes the kind test as a member pointer, so one call names both the key and the type it must
// have.
bool Has(const Json& j, const char* key, bool (Json::*kind)() const) {
    return (j.Get(key).*kind)();
}

// False when `j` is not a channel as written above.
bool ReadChannel(const Json& j, NotificationChannel& c) {
    // Only these four members are required. A flag that is not a boolean becomes false and a
    // visibility that is not an integer becomes 0, but a single non-integer in the vibration
    // pattern rejects the channel.
    if (!j.IsObject() || !Has(j, "id", &Json::IsString) || !Has(j, "name", &Json::IsString) ||
        !Has(j, "description", &Json::IsString) || !Has(j, "importance", &Json::IsInteger))
        return false;
    c.id = j.At("id").ToString();
    c.name = j.At("name").ToString();
    c.description = j.At("description").ToString();
    c.importance = j.GetInt("importance", 0);
    c.canBypassDnd = Has(j, "canBypassDnd", &Json::IsBool) && j.At("canBypassDnd").ToBool();
    c.canShowBadge = Has(j, "canShowBadge", &Json::IsBool) && j.At("canShowBadge").ToBool();
    c.enableLights = Has(j, "enableLights", &Json::IsBool) && j.At("enableLights").ToBool();
    c.enableVibration = Has(j, "enableVibration", &Json::IsBool) && j.At("enableVibration").ToBool();
    for (const auto& ms : j.Get("vibrationPattern").Elements()) {
        if (!ms.IsInteger()) return false;
        c.vibrationPattern.push_back(ms.ToInt64());
    }
    c.lockScreenVisibility = Has(j, "lockScreenVisibility", &Json::IsInteger)
                                 ? j.GetInt("lockScreenVisibility", 0)
                                 : 0;
    return true;
}

// Every member but the readable fireTime is required. `s` may be partly filled when this returns
// false, so the caller must discard it.
bool ReadScheduled(const Json& j, FileNotificationService::Scheduled& s) {
    if (!j.IsObject() || !Has(j, "id", &Json::IsInteger) || !Has(j, "channel", &Json::IsString) ||
        !Has(j, "title", &Json::IsString) || !Has(j, "text", &Json::IsString) ||
        !Has(j, "smallIcon", &Json::IsString) || !Has(j, "fireTimeUnix", &Json::IsInteger) ||
        !Has(j, "repeatInterval", &Json::IsInteger))
        return false;
    s.id = j.GetInt("id", 0);
    s.channelId = j.At("channel").ToString();
    s.notification.title = j.At("title").ToString();
    s.notification.text = j.At("text").ToString();
    s.notification.smallIcon = j.At("smallIcon").ToString();
    s.notification.fireTime = j.At("fireTimeUnix").ToInt64();
    s.notification.repeatInterval = j.At("repeatInterval").ToInt64();
    // Zero means no repeat and is fine; a negative interval has no meaning and rejects the entry.
    return s.notification.repeatInterval >= 0;
}

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path folder)
    : folder_(std::move(folder)) {
    // Leaves path_ empty as well, which turns Write into a no-op and keeps the schedule in memory
    // only.
    if (folder_.empty()) return;
    path_ = folder_ / kFileName;
    Load();
}

void FileNotificationService::Load() {
    std::error_code ec;
    // With no file yet, the schedule starts empty and loadError_ is not set.
    if (!std::filesystem::exists(path_, ec)) return;
    // Clears both lists, so loading is all or nothing: if the third notification is bad, the two
    // before it and all the channels go too. The file itself is left as it is until the next
    // change rewrites it.
    const auto refuse = [&](const std::string& why) {
        loadError_ = why;
        Debug::LogError("notifications: " + path_.string() + " " + why +
                        "; nothing counts as scheduled");
        channels_.clear();
        scheduled_.clear();
    };
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) return refuse("cannot be read");
    Json doc;
    std::string error;
    if (!Json::Parse(text.str(), doc, error)) return refuse("is not valid JSON (" + error + ")");
    if (!doc.IsObject() || !doc.Get("channels").IsArray() || !doc.Get("notifications").IsArray())
        return refuse("does not hold \"channels\" and \"notifications\" lists");
    for (const auto& j : doc.Get("channels").Elements()) {
        NotificationChannel c;
        if (!ReadChannel(j, c)) return refuse("holds a channel that is not one: " + j.Dump());
        channels_.push_back(std::move(c));
    }
    for (const auto& j : doc.Get("notifications").Elements()) {
        Scheduled s;
        if (!ReadScheduled(j, s)) return refuse("holds a notification that is not one: " + j.Dump());
        scheduled_.push_back(std::move(s));
    }
}

// Rebuilds the whole document from both lists, so each caller must have finished its change in
// memory first.
void FileNotificationService::Write() {
    if (path_.empty()) return;
    Json channels = Json::Array();
    for (const auto& c : channels_) channels.Push(ChannelJson(c));
    Json notifications = Json::Array();
    for (const auto& s : scheduled_) notifications.Push(ScheduledJson(s));
    Json doc = Json::Object();
    doc.Set("channels", channels);
    doc.Set("notifications", notifications);
    // Not looked at: if the folder is missing, the replacement below fails and gives the reason.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (AtomicFile::Replace(path_, doc.DumpPretty(2) + "\n", error)) {
        failing_ = false;
        return;
    }
    // Logs the first failure in a row only; the lists keep the change, so a later write that
    // succeeds saves it too.
    if (!failing_) {
        Debug::LogError("notifications: cannot write " + path_.string() + " (" + error +
                        "); the change is kept for this run only");
    }
    failing_ = true;
}

void FileNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    bool replaced = false;
    // A channel with a known id is overwritten in place and keeps its position in the list; a new
    // id goes to the end.
    for (auto& c : channels_) {
        if (c.id != channel.id) continue;
        c = channel;
        replaced = true;
    }
    if (!replaced) channels_.push_back(channel);
    Write();
}

int FileNotificationService::SendNotification(const Notification& notification,
                                              const std::string& channelId) {
    int id = 1;
    // Takes one more than the highest id in use, and at least 1: ids 2 and 5 give 6, an empty list
    // gives 1. After CancelAllNotifications the numbers therefore start again from 1.
    for (const auto& s : scheduled_) id = std::max(id, s.id + 1);
    scheduled_.push_back({id, channelId, notification});
    Write();
    return id;
}

void FileNotificationService::CancelAllNotifications() {
    // The channels stay registered; only the notifications go.
    scheduled_.clear();
    Write();
}

std::optional<std::int64_t> FileNotificationService::NextFireTime(const Notification& n,
                                                                  std::int64_t now) {
    // A time equal to `now` still counts as due.
    if (n.fireTime >= now) return n.fireTime;
    // A single notification in the past has no next time. This also keeps zero out of the division
    // below.
    if (n.repeatInterval <= 0) return std::nullopt;
    // Rounds the elapsed time up to whole periods, which gives the first repeat not before `now`.
    // With fireTime 100, interval 60 and now 250, (150 + 59) / 60 is 3, so the result is 280; with
    // now 220 it is 2, and the result is 220 itself.
    const std::int64_t periods = (now - n.fireTime + n.repeatInterval - 1) / n.repeatInterval;
    return n.fireTime + periods * n.repeatInterval;
}
