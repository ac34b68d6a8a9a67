// Tests of the analytics log and of our analytics service: one JSON line per event, written at
// once; a log that cannot be written says so once and the game goes on; the readiness check
// answers on a thread of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/FileAnalytics.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

namespace {

using Brimly::Support::ScratchFolder;

constexpr std::int64_t k2026 = 1767225600;  // 2026-01-01T00:00:00Z

TEST(EventLog, EachEventIsOneLineInTheFileAtOnce) {
    ScratchFolder dir;
    // The fake clock stands still until the test moves it, so the expected timestamps can be
    // written out to the millisecond.
    LocalClock::Fake clock(k2026);
    // The test never makes the folder data, so finding the file there also shows that the log
    // creates its folder.
    FileAnalytics analytics(std::make_shared<EventLog>(dir.path() / "data"));
    analytics.LogEvent("play_level", "Level", 12);
    const auto file = dir.path() / "data" / "analytics.jsonl";
    EXPECT_EQ(
        ScratchFolder::Lines(file),
        (std::vector<std::string>{
            R"({"t":"2026-01-01T00:00:00.000Z","name":"play_level","params":{"Level":12}})"}));
    // 61 seconds carry over into the minutes: 00:00:00 becomes 00:01:01 in the next stamp.
    clock.Advance(61);
    // An event logged without a parameter still gets an empty "params" object, so a reader of the
    // file finds the same three members on both lines.
    analytics.LogEvent("RateApp");
    EXPECT_EQ(ScratchFolder::Lines(file).back(),
              R"({"t":"2026-01-01T00:01:01.000Z","name":"RateApp","params":{}})");
    EXPECT_EQ(analytics.log()->lines(), ScratchFolder::Lines(file));
}

TEST(EventLog, AFolderThatCannotBeWrittenLogsOnceAndKeepsTheEvents) {
    ScratchFolder dir;
    // A plain file stands where the log wants its folder. Nothing can be created below a regular
    // file, whatever rights the test runs with, which changed permission bits would not ensure for
    // root.
    ScratchFolder::Write(dir.path() / "file", "not a folder");
    Debug::Capture log(true);
    EventLog events(dir.path() / "file");
    events.Append("a", Json::Object());
    events.Append("b", Json::Object());
    // Two appends fail but one error is logged. ASSERT rather than EXPECT, because the lines below
    // index errors()[0].
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("analytics: cannot append to "), std::string::npos);
    EXPECT_NE(log.errors()[0].find("events are kept for this run only"), std::string::npos);
    EXPECT_EQ(events.lines().size(), 2u);
}

using Brimly::Support::FileSizeLimit;

TEST(EventLog, AFullDiskLeavesOnlyWholeLinesAndSaysSoOnce) {
    ScratchFolder dir;
    const auto file = dir.path() / "analytics.jsonl";
    Debug::Capture log(true);
    EventLog events(dir.path());
    events.Append("before", Json::Object());
    // Read after a single append, this serves twice: its size measures one line, and its text is
    // what the file must still hold after the failed writes.
    const std::string whole = ScratchFolder::Read(file);
    {
        // Room for half of the next line.
        FileSizeLimit full(whole.size() + whole.size() / 2);
        events.Append("during", Json::Object());
        // A second failure under the same limit shows that neither the message nor a leftover
        // piece is added again.
        events.Append("during", Json::Object());
    }
    EXPECT_EQ(ScratchFolder::Read(file), whole) << "no half line is left behind";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("analytics: cannot append to " + file.string()),
              std::string::npos)
        << log.errors()[0];
    // The limit ended with the block above. A failed write must not switch the file off for good,
    // so this event has to reach it.
    events.Append("after", Json::Object());
    const auto lines = ScratchFolder::Lines(file);
    // "before" and "after" are in the file; the two "during" events are not written later and live
    // on in memory alone, which makes 2 lines here against 4 there.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("name":"after")"), std::string::npos) << lines[1];
    EXPECT_EQ(events.lines().size(), 4u) << "memory kept every event";
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(EventLog, ATornEndFoundAtOpenIsCutBackToTheLastWholeLine) {
    struct Case {
        const char* what;
        std::string before;  // the file as an earlier run left it
        std::string kept;    // what of it stays
    };
    const std::string line = R"({"t":"2026-01-01T00:00:00.000Z","name":"a","params":{}})"
                             "\n";
    // 9 bytes of opening text and 10000 of padding with no newline: the search for the last line
    // end has to go back through more than one block.
    const std::string longTorn = "{\"name\":\"" + std::string(10000, 'x');  // longer than a read
    // In each case what is kept is the text up to and including the last newline. With no newline
    // at all, nothing is kept.
    const Case cases[] = {
        {"half a line after whole ones", line + line + R"({"t":"2026-01)", line + line},
        {"nothing but half a line", R"({"t":"20)", ""},
        {"a long torn line", line + longTorn, line},
        {"whole", line, line},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const auto file = dir.path() / "analytics.jsonl";
        ScratchFolder::Write(file, c.before);
        Debug::Capture log(true);
        EventLog events(dir.path());
        // The first append must start on a fresh line after the cut, the second right after the
        // first.
        events.Append("next", Json::Object());
        events.Append("next", Json::Object());
        const std::string after = ScratchFolder::Read(file);
        ASSERT_EQ(after.substr(0, c.kept.size()), c.kept);
        // One line for each newline kept, plus the two appended: two whole lines before a torn one
        // give 4, and an empty file gives 2.
        EXPECT_EQ(ScratchFolder::Lines(file).size(),
                  std::count(c.kept.begin(), c.kept.end(), '\n') + 2u);
        // Had a torn piece stayed, the next event would be glued to it and that line would no
        // longer parse.
        for (const auto& l : ScratchFolder::Lines(file)) {
            Json parsed;
            std::string error;
            EXPECT_TRUE(Json::Parse(l, parsed, error)) << l;
        }
        // Cutting something off is reported once. A file that is whole or empty is opened without
        // a word.
        EXPECT_EQ(log.errors().size(), c.kept == c.before ? 0u : 1u);
        if (c.kept != c.before) {
            EXPECT_NE(log.errors()[0].find("ended in a torn line"), std::string::npos);
        }
    }
}

TEST(EventLog, TheFileRollsOverAtItsCapToTwoFilesAtMost) {
    ScratchFolder dir;
    const auto file = dir.path() / "analytics.jsonl";
    const auto older = dir.path() / "analytics.jsonl.1";
    // Whole lines up to a few bytes short of the cap.
    const std::string line = std::string(99, 'x') + "\n";
    // Adds lines of 100 bytes while the result stays at least 10 below the cap, so between 10 and
    // 109 bytes of room are left at the end.
    std::string full;
    while (full.size() + line.size() <= EventLog::kMaxFileBytes - 10) full += line;
    ScratchFolder::Write(file, full);
    // An older file already exists, so the roll-over has to replace it rather than add a third
    // file.
    ScratchFolder::Write(older, "the one before\n");
    Debug::Capture log(true);
    EventLog events(dir.path());
    // Longer than the room left.
    events.Append("first", Json::Object().Set("pad", std::string(100, 'p')));
    // EXPECT_TRUE on the comparison keeps a failure from printing both big texts, as EXPECT_EQ
    // would.
    EXPECT_TRUE(ScratchFolder::Read(older) == full) << "the full file is the older one now";
    ASSERT_EQ(ScratchFolder::Lines(file).size(), 1u);
    EXPECT_NE(ScratchFolder::Lines(file)[0].find(R"("name":"first")"), std::string::npos);
    // Far more than two files' worth: still two files, each at most the cap.
    const Json params = Json::Object().Set("pad", std::string(900, 'p'));
    for (int i = 0; i < 2500; ++i) events.Append("more", params);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
    EXPECT_LE(std::filesystem::file_size(file), EventLog::kMaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(older), EventLog::kMaxFileBytes);
    // A file is rolled over when the next line no longer fits, so the older one may fall short of
    // the cap by about one line of 967 bytes, but not by 1000.
    EXPECT_GT(std::filesystem::file_size(older), EventLog::kMaxFileBytes - 1000);
    EXPECT_TRUE(log.errors().empty());
}

TEST(EventLog, MemoryKeepsTheLatestLinesUpToItsCap) {
    // Built without a folder, the log keeps its lines in memory alone.
    EventLog events;
    const Json params = Json::Object().Set("pad", std::string(1000, 'p'));
    const int n = 3000;  // about three times the cap
    for (int i = 0; i < n; ++i) events.Append("e" + std::to_string(i), params);
    const auto kept = events.lines();
    std::size_t bytes = 0;
    for (const auto& l : kept) bytes += l.size();
    EXPECT_LE(bytes, EventLog::kMaxKeptBytes);
    // The lower bound catches a log that throws away far more than it must. A line here is a
    // little over 1000 bytes, so dropping the oldest until the rest fits stays well within 2000.
    EXPECT_GT(bytes, EventLog::kMaxKeptBytes - 2000);
    EXPECT_EQ(events.dropped() + kept.size(), static_cast<std::size_t>(n));
    EXPECT_NE(kept.back().find("\"name\":\"e" + std::to_string(n - 1) + "\""), std::string::npos);
    // Events are numbered from 0 and the oldest go first, so the count of dropped events is also
    // the number of the first one kept: after 2000 drops the front would be e2000.
    EXPECT_NE(kept.front().find("\"name\":\"e" + std::to_string(events.dropped()) + "\""),
              std::string::npos);
}

TEST(EventLog, ParametersMustBeAnObject) {
    EventLog events;
    // A bare number as parameters is refused with an exception instead of being written into the
    // line.
    EXPECT_THROW(events.Append("a", Json(3)), std::invalid_argument);
}

// The name does more than label the case: the test picks the kind of log to build from it.
struct CheckCase {
    const char* name;
    int status;
};

class AnalyticsCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AnalyticsCheck, AnswersOnAThreadOfItsOwn) {
    ScratchFolder dir;
    ScratchFolder::Write(dir.path() / "file", "not a folder");
    const std::string which = GetParam().name;
    // Three logs: one without a folder, one whose folder lacks two levels that can be created, and
    // one below a regular file, where no folder can be made.
    auto log = which == "memory"     ? std::make_shared<EventLog>()
               : which == "writable" ? std::make_shared<EventLog>(dir.path() / "new" / "folder")
                                     : std::make_shared<EventLog>(dir.path() / "file" / "below");
    // Starts at -1, which is none of the expected answers, so a callback that never ran makes the
    // status check fail.
    std::atomic<int> status{-1};
    // Written on the check's thread without a lock. Reading it is in order once the inner block
    // has ended, because the join comes before the read.
    std::thread::id answeredOn;
    {
        FileAnalytics analytics(log);
        // The callback holds references to status and answeredOn, which is why both are declared
        // outside the block and outlive the service.
        analytics.CheckAndFixDependenciesAsync([&](int s) {
            answeredOn = std::this_thread::get_id();
            status = s;
        });
    }  // the service joins its check when it goes
    EXPECT_EQ(status.load(), GetParam().status);
    // An id that was never set would differ from this thread's too, so this line means something
    // only together with the status check above.
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    if (which == "writable") {
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new" / "folder"));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, AnalyticsCheck,
                         ::testing::Values(CheckCase{"memory", AnalyticsService::Available},
                                           CheckCase{"writable", AnalyticsService::Available},
                                           CheckCase{"below a file",
                                                     AnalyticsService::UnavailableMissing}));

TEST(AnalyticsStatus, NamesAndUnknownNumbers) {
    EXPECT_EQ(AnalyticsService::StatusName(0), "Available");
    EXPECT_EQ(AnalyticsService::StatusName(4), "UnavailablePermission");
    EXPECT_EQ(AnalyticsService::StatusName(7), "UnavailableOther");
    // A number without a name comes back as its decimal digits, so an unknown status can still be
    // read in a log.
    EXPECT_EQ(AnalyticsService::StatusName(42), "42");
}

}  // namespace
