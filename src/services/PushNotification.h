// PushNotification: two daily reminders, at 10:00 and at 19:00 local time, scheduled through
// the notification service when its scene starts, at most once per day of the month.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/scene/Component.h"

namespace Game::Common {

class PushNotification : public Component {
  public:
    static constexpr const char* kNotifyKey = "Notify";
    static constexpr const char* kMorningChannel = "channel_id_10";
    static constexpr const char* kEveningChannel = "channel_id_8";
    static constexpr std::int64_t kRepeatSeconds = 86400;

    void Start() override;

    // True on the first start on this day of the month (the day is then recorded); on a later
    // start the same day every notification is cancelled and the answer is false.
    bool CheckPushNotification();
    void CreateNotification10h();
    void CreateNotification8h();
    // Fire `fireTime` seconds from now and every day after.
    void SendNotification10h(std::int64_t fireTime);
    void SendNotification8h(std::int64_t fireTime);
    // No notification is scheduled on iOS.
    void PushIOS10H(std::int64_t) {}
    void PushIOS8H(std::int64_t) {}

    // Seconds from hour:minute to the next 10:00 and 19:00 (seconds of the minute not counted).
    static std::int64_t SecondsTo10h(int hour, int minute);
    static std::int64_t SecondsTo19h(int hour, int minute);

  private:
    void Send(const std::string& channel, const std::string& title, const std::string& text,
              std::int64_t fireTime);

    std::string txtPushTitle10h = "Brimly Viduzo 3R";
    std::string txtPushContent10h = "Comeback ! Fill the glass with color now!";
    std::string txtPushTitle19h = "Brimly Viduzo 3R";
    std::string txtPushContent19h = "Enjoy color sorting free games regardless of age or sex";
};

}  // namespace Game::Common
