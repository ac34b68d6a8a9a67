// Tests of our local notifications: the channels and records survive in notifications.json,
// cancelling empties the schedule, a bad file counts as empty, and the next fire time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <functional>
#include <optional>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/sdk/FileNotificationService.h"
#include "support/ScratchFolder.h"

namespace {

using Brimly::Support::ScratchFolder;

// Sets four members and leaves the others at their defaults. Tests build the expected channel with
// the same call, so comparing it with a reloaded one covers the defaults as well.
NotificationChannel Channel(const std::string& id) {
    NotificationChannel c;
    c.id = id;
    c.name = "Brimly";
    c.description = "Generic notifications";
    c.importance = 4;
    return c;
}

// The last value is the repeat interval in seconds: 86400 is one day, so these reminders come
// daily.
Notification Record(const std::string& title, std::int64_t fire) {
    return {title, "text of " + title, "app_icon", fire, 86400};
}

TEST(FileNotifications, ChannelsAndRecordsSurviveAReopening) {
    ScratchFolder dir;
    // Made from a local calendar time, and compared below with the same local time as text, so the
    // test does not depend on the time zone of the machine.
    const std::int64_t fire = LocalClock::FromLocal({2027, 1, 15, 10, 0, 20});
    {
        FileNotificationService service(dir.path());
        service.RegisterNotificationChannel(Channel("channel_id_10"));
        service.RegisterNotificationChannel(Channel("channel_id_8"));
        service.RegisterNotificationChannel(Channel("channel_id_10"));  // replaces, not adds
        // Ids are handed out from 1 upwards, and the caller gets the new one back.
        EXPECT_EQ(service.SendNotification(Record("morning", fire), "channel_id_10"), 1);
        // 32400 seconds are 9 hours, so the evening reminder first fires at 19:00:20.
        EXPECT_EQ(service.SendNotification(Record("evening", fire + 32400), "channel_id_8"), 2);
    }
    // The first service is gone by now, so what this one knows comes from the file.
    FileNotificationService reopened(dir.path());
    // The channel registered twice appears once and keeps its first place: a repeated id replaces
    // the entry where it stands.
    EXPECT_EQ(reopened.channels(),
              (std::vector{Channel("channel_id_10"), Channel("channel_id_8")}));
    EXPECT_EQ(reopened.scheduled(), (std::vector<FileNotificationService::Scheduled>{
                                        {1, "channel_id_10", Record("morning", fire)},
                                        {2, "channel_id_8", Record("evening", fire + 32400)}}));
    Json doc;
    std::string error;
    ASSERT_TRUE(Json::Parse(ScratchFolder::Read(dir.path() / "notifications.json"), doc, error));
    // The file also holds the fire time as readable local text, beside the number in
    // "fireTimeUnix".
    EXPECT_EQ(doc.Get("notifications").At(std::size_t{0}).GetString("fireTime", ""),
              "2027-01-15T10:00:20");
    // Nothing but the file itself may remain in the folder, so a helper file used while saving
    // must be gone by the end.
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
    // Reopening shows that the cancelling was saved too and did not just empty the list in memory.
    FileNotificationService reopened(dir.path());
    EXPECT_TRUE(reopened.scheduled().empty());
    EXPECT_EQ(reopened.channels().size(), 1u);
}

TEST(FileNotifications, ABadFileLogsOnceCountsAsEmptyAndIsReplacedByTheNextChange) {
    // Four ways to be bad: JSON that breaks off, a list where an object is expected, a reminder
    // whose id is a text, and a channel whose id is a number. Each yields one error line and
    // leaves both lists empty.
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
        // The fire time 100 is long past, yet the reminder counts as scheduled, since it repeats.
        service.SendNotification(Record("morning", 100), "channel_id_10");
        // A fresh service reads the file back, which shows that the bad text was replaced by a
        // readable one.
        EXPECT_EQ(FileNotificationService(dir.path()).scheduled().size(), 1u);
    }
}

// A file with one good reminder and channel, and one bad entry made by `bad` (a member set to
// a value the file must not be trusted with).
struct BadEntry {
    // Also becomes the test's name, so two entries must still differ once their spaces and signs
    // are turned into underscores.
    const char* what;
    const char* list;    // "channels" or "notifications"
    const char* member;  // the member replaced, or "" for the whole entry
    const char* value;   // JSON text
    const char* says;    // part of the line
};

class FileNotificationsBadEntry : public ::testing::TestWithParam<BadEntry> {};

TEST_P(FileNotificationsBadEntry, DropsThatEntryWithOneLineAndKeepsTheRest) {
    const BadEntry c = GetParam();
    ScratchFolder dir;
    {
        // The service writes the file itself first, so the entry spoiled below has the real layout
        // and need not be spelled out here.
        FileNotificationService service(dir.path());
        service.RegisterNotificationChannel(Channel("channel_id_10"));
        service.SendNotification(Record("morning", 1800000000), "channel_id_10");
    }
    Json doc;
    std::string error;
    ASSERT_TRUE(Json::Parse(ScratchFolder::Read(dir.path() / "notifications.json"), doc, error));
    Json list = doc.Get(c.list);
    // The bad entry starts as a copy of the good one and so carries the same id. For reminders the
    // faulty member must therefore be reported ahead of the duplicate id, or the expected text
    // would not match. The case "id taken" changes just the title, which leaves the duplicate as
    // its one fault.
    Json entry = list.At(std::size_t{0});
    Json value;
    ASSERT_TRUE(Json::Parse(c.value, value, error)) << c.value;
    if (*c.member)
        entry.Set(c.member, value);
    else
        entry = value;
    // Appended after the good entry, so the good one is read first and holds id 1 when the copy
    // turns up.
    list.Push(entry);
    doc.Set(c.list, list);
    ScratchFolder::Write(dir.path() / "notifications.json", doc.Dump());

    Debug::Capture log(true);
    FileNotificationService service(dir.path());
    ASSERT_EQ(log.errors().size(), 1u) << c.what;
    EXPECT_NE(log.errors()[0].find(std::string("dropped a ") +
                                   (std::string(c.list) == "channels" ? "channel" : "reminder")),
              std::string::npos)
        << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(c.says), std::string::npos) << log.errors()[0];
    // Dropping one entry is not a failed load: loadError is for a file that cannot be used as a
    // whole.
    EXPECT_TRUE(service.loadError().empty());
    EXPECT_EQ(service.channels(), std::vector{Channel("channel_id_10")});
    EXPECT_EQ(service.scheduled(), (std::vector<FileNotificationService::Scheduled>{
                                       {1, "channel_id_10", Record("morning", 1800000000)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, FileNotificationsBadEntry,
    ::testing::Values(
        BadEntry{"fire time beyond 64 bits", "notifications", "fireTimeUnix",
                 "18446744073709551615",
                 "\"fireTimeUnix\" must be an integer from 0 to 253402300799"},
        BadEntry{"fire time at the 64-bit floor", "notifications", "fireTimeUnix",
                 "-9223372036854775808", "\"fireTimeUnix\" must be"},
        // It would print as the year 219250468.
        BadEntry{"fire time past the year 9999", "notifications", "fireTimeUnix",
                 "6918686324284800", "\"fireTimeUnix\" must be"},
        BadEntry{"fire time with a fraction", "notifications", "fireTimeUnix", "1800000000.5",
                 "\"fireTimeUnix\" must be"},
        BadEntry{"negative repeat", "notifications", "repeatInterval", "-1",
                 "\"repeatInterval\" must be"},
        BadEntry{"repeat beyond 64 bits", "notifications", "repeatInterval", "99999999999999999999",
                 "\"repeatInterval\" must be an integer from 0 to 31622400"},
        BadEntry{"id as a text", "notifications", "id", "\"1\"", "\"id\" must be an integer"},
        BadEntry{"id taken", "notifications", "title", "\"again\"", "\"id\" is taken"},
        BadEntry{"title a number", "notifications", "title", "7", "\"title\" must be a text"},
        BadEntry{"not an object", "notifications", "", "[1]", "is not an object"},
        BadEntry{"vibration step beyond 64 bits", "channels", "vibrationPattern",
                 "[100, 18446744073709551615]", "\"vibrationPattern\" holds 18446744073709551615"},
        BadEntry{"vibration step negative", "channels", "vibrationPattern", "[-5]",
                 "\"vibrationPattern\" holds -5"},
        BadEntry{"vibration not a list", "channels", "vibrationPattern", "{}",
                 "\"vibrationPattern\" must be a list"},
        BadEntry{"importance out of range", "channels", "importance", "9",
                 "\"importance\" must be an integer from 0 to 5"},
        BadEntry{"switch not a bool", "channels", "canBypassDnd", "\"yes\"",
                 "\"canBypassDnd\" must be true or false"},
        BadEntry{"visibility beyond 32 bits", "channels", "lockScreenVisibility", "4294967296",
                 "\"lockScreenVisibility\" must be"},
        BadEntry{"channel id a number", "channels", "id", "10", "\"id\" must be a text"}),
    [](const auto& p) {
        std::string name;
        // GoogleTest takes letters, digits and underscores in a test name, so "id as a text"
        // becomes id_as_a_text. The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char ch : std::string(p.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(FileNotifications, ANonFileIsRefusedAtOnceWithOneLine) {
    struct Case {
        const char* what;
        // Puts the odd thing at the path where the service expects its file.
        std::function<void(const std::filesystem::path&)> make;
        const char* says;
    };
    // Reading /dev/zero never comes to an end, and opening a pipe for reading normally waits for a
    // writer, so the kind must be checked before the content is touched. The link is judged by its
    // target. The last case is 1048577 bytes, one more than 1 MB.
    const Case cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directories(p); },
         "is a directory, not a regular file"},
        {"link to /dev/zero",
         [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a character device, not a regular file"},
        {"pipe without a writer", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is a pipe, not a regular file"},
        {"over 1 MB",
         [](const auto& p) { ScratchFolder::Write(p, std::string((1 << 20) + 1, ' ')); },
         "is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        // An ASSERT inside make leaves just the lambda. If the pipe could not be made, the test
        // goes on and fails at the error count below.
        c.make(dir.path() / "notifications.json");
        Debug::Capture log(true);
        FileNotificationService service(dir.path());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(std::string("notifications.json ") + c.says +
                                       "; nothing counts as scheduled"),
                  std::string::npos)
            << log.errors()[0];
        EXPECT_TRUE(service.scheduled().empty());
    }
}

TEST(FileNotifications, AnUnwritableFolderLogsOnceAndKeepsTheScheduleInMemory) {
    ScratchFolder dir;
    // With a regular file in place of the folder, saving fails at both changes that follow, yet
    // one error is logged.
    ScratchFolder::Write(dir.path() / "file", "");
    Debug::Capture log(true);
    FileNotificationService service(dir.path() / "file");
    service.RegisterNotificationChannel(Channel("channel_id_10"));
    service.SendNotification(Record("morning", 100), "channel_id_10");
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(service.scheduled().size(), 1u);
}

struct NextCase {
    std::int64_t fire;
    std::int64_t repeat;
    std::int64_t now;
    // Empty when the reminder has no fire time left at or after now.
    std::optional<std::int64_t> next;
};

class NextFire : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextFire, FirstFireAtOrAfterNow) {
    const NextCase c = GetParam();
    // Expects the smallest fire + k * repeat, with k from 0, that is not before now. Fire 1000 and
    // repeat 86400 give 1000 for now = 1000, since an exact hit counts, and 87400 for now = 1001.
    EXPECT_EQ(FileNotificationService::NextFireTime({"t", "x", "i", c.fire, c.repeat}, c.now),
              c.next);
}

// Near the ends of the range even now - fire exceeds a signed 64-bit number. From INT64_MIN in
// steps of INT64_MAX the times are INT64_MIN, -1 and INT64_MAX - 1; a further step would overflow,
// so now = INT64_MAX has no answer. From INT64_MIN in steps of 2 the series hits 0 exactly,
// because INT64_MIN is even.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextFire,
    ::testing::Values(NextCase{1000, 86400, 500, 1000}, NextCase{1000, 86400, 1000, 1000},
                      NextCase{1000, 86400, 1001, 87400},
                      NextCase{1000, 86400, 1000 + 3 * 86400, 1000 + 3 * 86400},
                      NextCase{1000, 86400, 1001 + 3 * 86400, 1000 + 4 * 86400},
                      NextCase{1000, 0, 1001, std::nullopt},
                      // Far ends of the 64-bit range neither overflow nor
                      // give up on a time that can be told.
                      NextCase{INT64_MIN, 1, 1000, 1000}, NextCase{INT64_MIN, 2, 0, 0},
                      NextCase{INT64_MIN, INT64_MAX, INT64_MAX - 1, INT64_MAX - 1},
                      NextCase{INT64_MIN, INT64_MAX, INT64_MAX, std::nullopt},
                      NextCase{-1, INT64_MAX, INT64_MAX - 1, INT64_MAX - 1},
                      NextCase{0, INT64_MAX - 1, INT64_MAX, std::nullopt}));

}  // namespace
