// Tests of `brimly notifications`: what the game scheduled in a data folder, with the next fire
// time in local time; a file it cannot read and bad arguments say so in one line.
#include <gtest/gtest.h>

#include "app/Programs.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/sdk/FileNotificationService.h"

namespace {

// Each test leaves a data folder in some state, through the real service, as raw text or
// untouched, then runs the program on it and judges exit code, output and error lines.
class NotificationsCommand : public Brimly::Programs::ProgramTest {};

TEST_F(NotificationsCommand, ListsEachRecordWithItsNextFireTime) {
    const std::int64_t soon = LocalClock::Now() + 3 * 86400;
    // One daily repeat after this is still a minute ago, so the next fire is past + 2 * 86400.
    // Without the extra minute that repeat would fall right on the present second.
    const std::int64_t past = LocalClock::Now() - 86400 - 60;
    {
        // The service is destroyed before the program runs, so the listing can come only from what
        // it left in the folder.
        FileNotificationService service(dir_ / "data");
        service.SendNotification({"Brimly Viduzo 3R", "Comeback !", "app_icon", soon, 86400},
                                 "channel_id_10");
        service.SendNotification({"Brimly Viduzo 3R", "Enjoy", "app_icon", past, 86400},
                                 "channel_id_8");
    }
    const auto run = Run("brimly", "notifications --data-dir " + (dir_ / "data").string());
    ASSERT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.empty());
    EXPECT_EQ(run.out,
              (std::vector<std::string>{
                  "notifications in " + (dir_ / "data" / "notifications.json").string() +
                      " (next fire times in local time):",
                  "channel_id_10 next " + LocalClock::Text(LocalClock::Local(soon)) +
                      " every 86400 s: \"Brimly Viduzo 3R\" - \"Comeback !\"",
                  "channel_id_8 next " + LocalClock::Text(LocalClock::Local(past + 2 * 86400)) +
                      " every 86400 s: \"Brimly Viduzo 3R\" - \"Enjoy\""}));
}

TEST_F(NotificationsCommand, AnEmptyFolderHasNoneScheduled) {
    const auto run = Run("brimly", "notifications --data-dir " + dir_.string());
    ASSERT_EQ(run.code, 0);
    // Only the last line is compared, so a heading may stand above it.
    EXPECT_EQ(run.out.back(), "none scheduled");
}

TEST_F(NotificationsCommand, AnUnreadableFileIsOneLineAndExitOne) {
    Write("notifications.json", "{ not json");
    const auto run = Run("brimly", "notifications --data-dir " + dir_.string());
    EXPECT_EQ(run.code, 1);
    // Must stop the test on failure, since err[0] is read next.
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_NE(run.err[0].find("notifications.json is not valid JSON"), std::string::npos)
        << run.err[0];
    EXPECT_EQ(Brimly::Programs::Slurp(dir_ / "notifications.json"), "{ not json")
        << "the file is left alone";
}

TEST_F(NotificationsCommand, BadArgumentsExitTwoWithUsage) {
    // The first lacks the option's value, the second uses an option the usage line does not offer.
    for (const char* args : {"notifications --data-dir", "notifications --level 3"}) {
        const auto run = Run("brimly", args);
        EXPECT_EQ(run.code, 2) << args;
        ASSERT_EQ(run.err.size(), 1u) << args;
        EXPECT_NE(run.err[0].find("usage: brimly notifications [--data-dir DIR]"),
                  std::string::npos);
    }
}

}  // namespace
