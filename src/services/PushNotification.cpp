// PushNotification: the day check, the two channels and the two repeating records.
#include "services/PushNotification.h"

#include "platform/engine/base/LocalClock.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/sdk/NotificationService.h"

namespace Game::Common {

namespace {

// Both channels get the same name and description here, so only the id tells them apart.
NotificationChannel Channel(const char* id) {
    NotificationChannel channel;
    channel.id = id;
    channel.name = "Brimly";
    channel.description = "Generic notifications";
    channel.importance = 4;
    return channel;
}

}  // namespace

void PushNotification::Start() {
    if (!CheckPushNotification()) return;
    // Yesterday's records repeat daily too; adding to them would double every reminder on each
    // new day the game is opened.
    NotificationService::Current().CancelAllNotifications();
    CreateNotification10h();
    CreateNotification8h();
    // One clock reading serves both delays, so they count from the same minute.
    const LocalClock::DateTime now = LocalClock::LocalNow();
    SendNotification10h(SecondsTo10h(now.hour, now.minute));
    SendNotification8h(SecondsTo19h(now.hour, now.minute));
}

bool PushNotification::CheckPushNotification() {
    const int day = LocalClock::LocalNow().day;
    PreferenceStore& prefs = PreferenceStore::Current();
    // The stored value is a day of the month, 1 to 31, so the default 0 matches no day and a first
    // run goes on to schedule.
    if (day == prefs.GetInt(kNotifyKey, 0)) {
        NotificationService::Current().CancelAllNotifications();
        return false;
    }
    prefs.SetInt(kNotifyKey, day);
    return true;
}

void PushNotification::CreateNotification10h() {
    NotificationService::Current().RegisterNotificationChannel(Channel(kMorningChannel));
}

void PushNotification::CreateNotification8h() {
    NotificationService::Current().RegisterNotificationChannel(Channel(kEveningChannel));
}

void PushNotification::SendNotification10h(std::int64_t fireTime) {
    Send(kMorningChannel, txtPushTitle10h, txtPushContent10h, fireTime);
}

// Despite the 8h in its name, this serves the 19:00 reminder: evening channel, 19h texts and the
// delay from SecondsTo19h.
void PushNotification::SendNotification8h(std::int64_t fireTime) {
    Send(kEveningChannel, txtPushTitle19h, txtPushContent19h, fireTime);
}

void PushNotification::Send(const std::string& channel, const std::string& title,
                            const std::string& text, std::int64_t fireTime) {
    Notification record;
    record.title = title;
    record.text = text;
    record.smallIcon = "app_icon";
    // The delay ignores seconds, so they carry over: at 9:59:30 it is 60 and the record fires at
    // 10:00:30.
    record.fireTime = LocalClock::Now() + fireTime;
    record.repeatInterval = kRepeatSeconds;
    NotificationService::Current().SendNotification(record, channel);
}

// From 10:00 on the target is tomorrow's, hence 34 = 10 + 24: 9:30 gives 3600 - 1800 = 1800, while
// 10:00 gives 86400, never 0.
std::int64_t PushNotification::SecondsTo10h(int hour, int minute) {
    return (hour < 10 ? 10 - hour : 34 - hour) * std::int64_t{3600} - 60 * minute;
}

// Same scheme with 43 = 19 + 24: 23:30 gives 20 * 3600 - 1800 = 70200.
std::int64_t PushNotification::SecondsTo19h(int hour, int minute) {
    return (hour < 19 ? 19 - hour : 43 - hour) * std::int64_t{3600} - 60 * minute;
}

}  // namespace Game::Common
