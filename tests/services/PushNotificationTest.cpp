// Tests of the daily reminders with a fake clock: the two first fire times from each start
// hour, the records and channels sent, and scheduling at most once per day of the month.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/base/LocalClock.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/sdk/FileNotificationService.h"
#include "services/PushNotification.h"

using Game::Common::PushNotification;

namespace {

// Simulates app starts at chosen local times and checks which reminders are left scheduled. Each
// start sets the fake clock, builds a short-lived engine with one component and steps it once. The
// notification service and the preference store outlive those engines within a test, so a later
// start sees what an earlier one scheduled and the day it saved. The parameterized suites vary the
// hour of a single start and the sequence of days over several.
constexpr double kStep = 1.0 / 60.0;

class Reminders : public ::testing::Test {
  protected:
    // A new store for each test means no saved day carries over, so the first start of a test
    // always schedules.
    void SetUp() override {
        NotificationService::SetCurrent(notifications);
        PreferenceStore::SetCurrent(std::make_shared<MemoryPreferenceStore>());
    }
    // Both current services are shared by the whole process, so they are cleared here rather than
    // left for the next test.
    void TearDown() override {
        NotificationService::SetCurrent(nullptr);
        PreferenceStore::SetCurrent(nullptr);
    }
    // One start of a scene holding the component, at a local time.
    void StartAt(LocalClock::DateTime local) {
        // The clock must be set before the component runs, since both the fire times and the saved
        // day come from it.
        clock.Set(LocalClock::FromLocal(local));
        Engine engine;
        GameObject::Create("Notifications")->AddComponent<PushNotification>();
        engine.Step(kStep);
    }
    // Offsets are taken from the clock's present reading, so call this before the clock is set
    // again. The result keeps the order of scheduling, not of firing.
    std::vector<std::int64_t> Ahead() const {
        std::vector<std::int64_t> ahead;
        for (const auto& s : notifications->scheduled())
            ahead.push_back(s.notification.fireTime - LocalClock::Now());
        return ahead;
    }

    LocalClock::Fake clock{0};
    std::shared_ptr<FileNotificationService> notifications =
        std::make_shared<FileNotificationService>();
};

struct StartCase {
    int hour;
    int minute;
    std::int64_t morning;  // seconds ahead
    std::int64_t evening;
};

// Reminders already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FireTimes : public Reminders, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FireTimes, MorningAndEveningFireAtTheNext10And19) {
    const StartCase c = GetParam();
    EXPECT_EQ(PushNotification::SecondsTo10h(c.hour, c.minute), c.morning);
    EXPECT_EQ(PushNotification::SecondsTo19h(c.hour, c.minute), c.evening);
    StartAt({2027, 1, 15, c.hour, c.minute, 20});
    // Morning comes first even when evening is nearer: a start at 10:15 gives 85500, then 31500.
    EXPECT_EQ(Ahead(), (std::vector<std::int64_t>{c.morning, c.evening}));
    const auto& s = notifications->scheduled();
    ASSERT_EQ(s.size(), 2u);
    // Seconds of the start minute are kept: each fires within the first minute of its hour.
    EXPECT_EQ(LocalClock::Local(s[0].notification.fireTime).hour, 10);
    EXPECT_EQ(LocalClock::Local(s[1].notification.fireTime).hour, 19);
    EXPECT_EQ(LocalClock::Local(s[0].notification.fireTime).minute, 0);
    EXPECT_EQ(LocalClock::Local(s[0].notification.fireTime).second, 20);
}

// The cases sit on both sides of each hour. At 9:59 the morning reminder is 60 seconds away, but
// at 10:00 it is a full 86400, never 0. At 10:15 it is a day less 15 minutes, 86400 - 900 = 85500.
INSTANTIATE_TEST_SUITE_P(
    StartHours, FireTimes,
    ::testing::Values(StartCase{9, 30, 1800, 34200}, StartCase{10, 15, 85500, 31500},
                      StartCase{19, 0, 54000, 86400}, StartCase{0, 0, 36000, 68400},
                      StartCase{9, 59, 60, 32460}, StartCase{10, 0, 86400, 32400},
                      StartCase{18, 59, 54060, 60}, StartCase{23, 59, 36060, 68460}));

TEST_F(Reminders, RecordsAndChannelsAreTheGamesOwn) {
    StartAt({2027, 1, 15, 9, 30, 0});
    const auto& s = notifications->scheduled();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].channelId, "channel_id_10");
    EXPECT_EQ(s[0].notification.title, "Brimly Viduzo 3R");
    EXPECT_EQ(s[0].notification.text, "Comeback ! Fill the glass with color now!");
    EXPECT_EQ(s[1].channelId, "channel_id_8");
    EXPECT_EQ(s[1].notification.title, "Brimly Viduzo 3R");
    EXPECT_EQ(s[1].notification.text, "Enjoy color sorting free games regardless of age or sex");
    for (const auto& record : s) {
        EXPECT_EQ(record.notification.smallIcon, "app_icon");
        EXPECT_EQ(record.notification.repeatInterval, 86400);
    }
    // One expected record serves both comparisons with only the id changed, so the two channels
    // must agree in every other compared field.
    NotificationChannel expected;
    expected.name = "Brimly";
    expected.description = "Generic notifications";
    expected.importance = 4;
    expected.id = "channel_id_10";
    ASSERT_EQ(notifications->channels().size(), 2u);
    EXPECT_EQ(notifications->channels()[0], expected);
    expected.id = "channel_id_8";
    EXPECT_EQ(notifications->channels()[1], expected);
    // The saved value is the day of the month of the start; the default 0 is no valid day, so a
    // missing key fails here.
    EXPECT_EQ(PreferenceStore::Current().GetInt("Notify", 0), 15);
}

struct DaysCase {
    const char* name;
    std::vector<LocalClock::DateTime> starts;
    std::size_t scheduled;  // after the last start
};

class Days : public Reminders, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(Days, AtMostOncePerDayOfTheMonth) {
    // Every start gets its own engine but the same store and service, as when an app is closed and
    // opened again.
    for (const auto& start : GetParam().starts) StartAt(start);
    EXPECT_EQ(notifications->scheduled().size(), GetParam().scheduled);
    EXPECT_EQ(PreferenceStore::Current().GetInt("Notify", 0), GetParam().starts.back().day);
}

// In the last case day 15 schedules two, the second start that day leaves none, and day 16 differs
// from the saved 15, so two are scheduled again.
INSTANTIATE_TEST_SUITE_P(
    Starts, Days,
    ::testing::Values(
        // A second start the same day cancels what the first scheduled.
        DaysCase{"SameDay", {{2027, 1, 15, 9, 30, 0}, {2027, 1, 15, 12, 0, 0}}, 0},
        // A new day replaces yesterday's two: never four.
        DaysCase{"NextDay", {{2027, 1, 15, 9, 30, 0}, {2027, 1, 16, 8, 0, 0}}, 2},
        // The same day number a month later counts as the same day.
        DaysCase{"SameNumberNextMonth", {{2027, 1, 15, 9, 30, 0}, {2027, 2, 15, 9, 30, 0}}, 0},
        DaysCase{"ThirdDayAfterASecondStart",
                 {{2027, 1, 15, 9, 0, 0}, {2027, 1, 15, 10, 0, 0}, {2027, 1, 16, 10, 0, 0}},
                 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Reminders, NextDayStartSchedulesFromItsOwnTime) {
    StartAt({2027, 1, 15, 9, 30, 0});
    StartAt({2027, 1, 16, 20, 0, 0});
    // From 20:00 the next 10:00 is 14 hours away and the next 19:00 is 23. Leftovers from the day
    // before would make the list longer.
    EXPECT_EQ(Ahead(), (std::vector<std::int64_t>{14 * 3600, 23 * 3600}));
}

}  // namespace
