// Tests of the analytics log and of our analytics service: one JSON line per event, written at
// once; a log that cannot be written says so once and the game goes on; the readiness check
// answers on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/FileAnalytics.h"
#include "platform/sdk/ScratchFolder.h"

namespace {

// Logs events through EventLog and FileAnalytics into scratch folders and reads the file back to
// compare whole lines. A fake clock starting at this time makes the timestamps predictable.
// Failures are seen through captured errors, and the readiness check runs against three kinds of
// log, with its status handed back by a callback.
constexpr std::int64_t k2026 = 1767225600;  // 2026-01-01T00:00:00Z

TEST(EventLog, EachEventIsOneLineInTheFileAtOnce) {
    ScratchFolder dir;
    LocalClock::Fake clock(k2026);
    // The data folder does not exist yet; the log has to create it.
    FileAnalytics analytics(std::make_shared<EventLog>(dir.path() / "data"));
    analytics.LogEvent("play_level", "Level", 12);
    const auto file = dir.path() / "data" / "analytics.jsonl";
    // Read while the service is still alive, so a line held back until closing would be missed.
    EXPECT_EQ(ScratchFolder::Lines(file),
              (std::vector<std::string>{
                  R"({"t":"2026-01-01T00:00:00.000Z","name":"play_level","params":{"Level":12}})"}));
    // 61 seconds carry into the minutes, giving 00:01:01.
    clock.Advance(61);
    analytics.LogEvent("RateApp");
    EXPECT_EQ(ScratchFolder::Lines(file).back(),
              R"({"t":"2026-01-01T00:01:01.000Z","name":"RateApp","params":{}})");
    // The lines kept in memory must match the file exactly.
    EXPECT_EQ(analytics.log()->lines(), ScratchFolder::Lines(file));
}

TEST(EventLog, AFolderThatCannotBeWrittenLogsOnceAndKeepsTheEvents) {
    ScratchFolder dir;
    // A plain file where the folder should be makes writing fail without depending on permissions.
    ScratchFolder::Write(dir.path() / "file", "not a folder");
    Debug::Capture log(true);
    EventLog events(dir.path() / "file");
    events.Append("a", Json::Object());
    // The second append fails like the first but adds no error line, and both events stay in
    // memory.
    events.Append("b", Json::Object());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("analytics: cannot append to "), std::string::npos);
    EXPECT_NE(log.errors()[0].find("events are kept for this run only"), std::string::npos);
    EXPECT_EQ(events.lines().size(), 2u);
}

TEST(EventLog, ParametersMustBeAnObject) {
    EventLog events;
    EXPECT_THROW(events.Append("a", Json(3)), std::invalid_argument);
}

struct CheckCase {
    const char* name;
    int status;
};

class AnalyticsCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AnalyticsCheck, AnswersOnAThreadOfItsOwn) {
    ScratchFolder dir;
    ScratchFolder::Write(dir.path() / "file", "not a folder");
    // Made a string so that the comparisons below are by text and not by pointer.
    const std::string which = GetParam().name;
    // Names other than the first two get a folder below a plain file, which cannot be created.
    auto log = which == "memory"     ? std::make_shared<EventLog>()
               : which == "writable" ? std::make_shared<EventLog>(dir.path() / "new" / "folder")
                                     : std::make_shared<EventLog>(dir.path() / "file" / "below");
    // Starts at a value that no case expects, so a callback that never came fails the test.
    std::atomic<int> status{-1};
    // Needs no atomic, because it is read after the join at the end of the block below.
    std::thread::id answeredOn;
    {
        // The service must go before the checks and before the locals its callback refers to.
        FileAnalytics analytics(log);
        analytics.CheckAndFixDependenciesAsync([&](int s) {
            answeredOn = std::this_thread::get_id();
            status = s;
        });
    }  // the service joins its check when it goes
    EXPECT_EQ(status.load(), GetParam().status);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    if (which == "writable") {
        // The check itself creates the folders on the way, as no event has been appended.
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new" / "folder"));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, AnalyticsCheck,
                         ::testing::Values(CheckCase{"memory", AnalyticsService::Available},
                                           CheckCase{"writable", AnalyticsService::Available},
                                           CheckCase{"below a file", AnalyticsService::UnavailableMissing}));

// A number without a name comes back as its digits.
TEST(AnalyticsStatus, NamesAndUnknownNumbers) {
    EXPECT_EQ(AnalyticsService::StatusName(0), "Available");
    EXPECT_EQ(AnalyticsService::StatusName(4), "UnavailablePermission");
    EXPECT_EQ(AnalyticsService::StatusName(7), "UnavailableOther");
    EXPECT_EQ(AnalyticsService::StatusName(42), "42");
}

}  // namespace
