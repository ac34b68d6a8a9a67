// Tests of our local notifications: the channels and records survive in notifications.json,
// cancelling empties the schedule, a bad file counts as empty, and the next fire time.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/sdk/FileNotificationService.h"
#include "platform/sdk/ScratchFolder.h"

namespace {

// Most tests here work on a scratch folder of their own: they change a service through its public
// calls, then open a second service on the same folder, so that what is compared has been through
// the disk and not just through the first object's memory. Channel and Record fill the remaining
// fields with constants, which lets whole structures be compared for equality. The last suite
// needs no folder and runs NextFireTime over a table of numbers.
NotificationChannel Channel(const std::string& id) {
    NotificationChannel c;
    c.id = id;
    c.name = "Brimly";
    c.description = "Generic notifications";
    c.importance = 4;
    return c;
}

// Filled by position: title, text, icon, fire time, repeat interval. The interval of 86400 seconds
// makes each record a daily one.
Notification Record(const std::string& title, std::int64_t fire) {
    return {title, "text of " + title, "app_icon", fire, 86400};
}

TEST(FileNotifications, ChannelsAndRecordsSurviveAReopening) {
    ScratchFolder dir;
    const std::int64_t fire = LocalClock::FromLocal({2027, 1, 15, 10, 0, 20});
    {
        // The inner block destroys this service before the folder is opened again.
        FileNotificationService service(dir.path());
        service.RegisterNotificationChannel(Channel("channel_id_10"));
        service.RegisterNotificationChannel(Channel("channel_id_8"));
        service.RegisterNotificationChannel(Channel("channel_id_10"));  // replaces, not adds
        EXPECT_EQ(service.SendNotification(Record("morning", fire), "channel_id_10"), 1);
        // 32400 seconds are nine hours, so this one fires at 19:00:20. Ids count up from 1 across
        // channels.
        EXPECT_EQ(service.SendNotification(Record("evening", fire + 32400), "channel_id_8"), 2);
    }
    FileNotificationService reopened(dir.path());
    // The channel registered twice keeps its first place in the list, ahead of channel_id_8.
    EXPECT_EQ(reopened.channels(), (std::vector{Channel("channel_id_10"), Channel("channel_id_8")}));
    EXPECT_EQ(reopened.scheduled(),
              (std::vector<FileNotificationService::Scheduled>{
                  {1, "channel_id_10", Record("morning", fire)},
                  {2, "channel_id_8", Record("evening", fire + 32400)}}));
    Json doc;
    std::string error;
    ASSERT_TRUE(Json::Parse(ScratchFolder::Read(dir.path() / "notifications.json"), doc, error));
    // The file holds local wall-clock text without a zone. The value came from FromLocal, so the
    // test passes in any time zone.
    EXPECT_EQ(doc.Get("notifications").At(std::size_t{0}).GetString("fireTime", ""), "2027-01-15T10:00:20");
    // Saving may leave no helper file beside the real one.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"notifications.json"});
}

TEST(FileNotifications, CancelAllEmptiesTheScheduleAndKeepsTheChannels) {
    ScratchFolder dir;
    {
        FileNotificationService service(dir.path());
        service.RegisterNotificationChannel(Channel("channel_id_10"));
        service.SendNotification(Record("morning", 100), "channel_id_10");
        service.CancelAllNotifications();
        EXPECT_TRUE(service.scheduled().empty());
    }
    FileNotificationService reopened(dir.path());
    EXPECT_TRUE(reopened.scheduled().empty());
    EXPECT_EQ(reopened.channels().size(), 1u);
}

TEST(FileNotifications, ABadFileLogsOnceCountsAsEmptyAndIsReplacedByTheNextChange) {
    // In turn: text that does not parse, a root that is not an object, a notification whose id is
    // a string, and a channel whose id is a number. One wrong entry discards the whole file.
    const char* bad[] = {"{", "[]", R"({"channels":[],"notifications":[{"id":"x"}]})",
                         R"({"channels":[{"id":3}],"notifications":[]})"};
    for (const char* text : bad) {
        ScratchFolder dir;
        ScratchFolder::Write(dir.path() / "notifications.json", text);
        Debug::Capture log(true);
        FileNotificationService service(dir.path());
        EXPECT_EQ(log.errors().size(), 1u) << text;
        EXPECT_TRUE(service.scheduled().empty());
        EXPECT_TRUE(service.channels().empty());
        service.SendNotification(Record("morning", 100), "channel_id_10");
        EXPECT_EQ(FileNotificationService(dir.path()).scheduled().size(), 1u);
    }
}

TEST(FileNotifications, AnUnwritableFolderLogsOnceAndKeepsTheScheduleInMemory) {
    ScratchFolder dir;
    // A plain file stands where the folder should be, so nothing can be created below it.
    ScratchFolder::Write(dir.path() / "file", "");
    Debug::Capture log(true);
    FileNotificationService service(dir.path() / "file");
    service.RegisterNotificationChannel(Channel("channel_id_10"));
    service.SendNotification(Record("morning", 100), "channel_id_10");
    // Two changes were made, yet only one error may appear.
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(service.scheduled().size(), 1u);
}

struct NextCase {
    std::int64_t fire;
    std::int64_t repeat;
    std::int64_t now;
    std::optional<std::int64_t> next;
};

class NextFire : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextFire, FirstFireAtOrAfterNow) {
    const NextCase c = GetParam();
    EXPECT_EQ(FileNotificationService::NextFireTime({"t", "x", "i", c.fire, c.repeat}, c.now), c.next);
}

// With fire 1000 and a daily repeat, now = 1001 has just missed the first fire, so the next is
// 1000 + 86400 = 87400. A now that falls exactly on a fire returns itself. With repeat 0 a missed
// fire has no successor.
INSTANTIATE_TEST_SUITE_P(Cases, NextFire,
                         ::testing::Values(NextCase{1000, 86400, 500, 1000}, NextCase{1000, 86400, 1000, 1000},
                                           NextCase{1000, 86400, 1001, 87400},
                                           NextCase{1000, 86400, 1000 + 3 * 86400, 1000 + 3 * 86400},
                                           NextCase{1000, 86400, 1001 + 3 * 86400, 1000 + 4 * 86400},
                                           NextCase{1000, 0, 1001, std::nullopt}));

}  // namespace
