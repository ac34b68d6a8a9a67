// Tests of the analytics facade: events are dropped until the dependency check completes (on
// another thread), then forwarded, also after a failed check, which logs one error line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/Engine.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/FileAnalytics.h"
#include "services/FirebaseManager.h"
#include "support/ScratchFolder.h"

using Game::Common::FirebaseManager;

namespace {

using Brimly::Support::ScratchFolder;

constexpr double kStep = 1.0 / 60.0;

// Keeps the completion handler, for the test to call from a thread of its choice.
class HeldAnalytics : public AnalyticsService {
  public:
    // Only stores the handler, so the check stays open until the test completes it and events can
    // be sent on either side of that moment.
    void CheckAndFixDependenciesAsync(Action<int> done) override { pending = std::move(done); }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    void LogEvent(std::string_view name, std::string_view parameter, int value) override {
        // Flattens the event to one string, such as "play_level Level=12", so a test can compare
        // the whole list at once.
        events.push_back(std::string(name) + " " + std::string(parameter) + "=" +
                         std::to_string(value));
    }
    // Joins before returning, so the handler has finished when the caller goes on to read the log
    // and the events. The join also keeps the captured reference to status valid for the thread's
    // whole life.
    void CompleteOnAnotherThread(int status) {
        std::thread([&] { pending(status); }).join();
    }

    Action<int> pending;
    std::vector<std::string> events;
};

class Analytics : public ::testing::Test {
  protected:
    void SetUp() override { AnalyticsService::SetCurrent(held); }
    void TearDown() override { AnalyticsService::SetCurrent(nullptr); }

    // Needs the held service to be current already, which SetUp sees to. The single step runs the
    // facade's start step, where it asks for the dependency check and so fills held->pending.
    FirebaseManager* Started() {
        FirebaseManager* manager = FirebaseManager::Instance();
        engine.Step(kStep);
        return manager;
    }

    Engine engine;
    std::shared_ptr<HeldAnalytics> held = std::make_shared<HeldAnalytics>();
};

struct StatusCase {
    int status;
    // The exact error lines expected while the check completes. Status 0 expects none and status 4
    // expects one, yet events are forwarded after either.
    std::vector<std::string> errors;
};

class AnalyticsStatuses : public Analytics, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(AnalyticsStatuses, EventsAreDroppedUntilTheCheckCompletesThenForwarded) {
    FirebaseManager* manager = Started();
    ASSERT_TRUE(held->pending) << "the check starts at the start step";
    manager->LogEvent("RateApp");
    manager->LogEventPlayLevel(3);
    EXPECT_TRUE(held->events.empty());
    // Opened just before the completion, so the comparison covers the lines logged from here on.
    Debug::Capture log(true);
    held->CompleteOnAnotherThread(GetParam().status);
    EXPECT_EQ(log.errors(), GetParam().errors);
    manager->LogEvent("RateApp");
    manager->LogEventPlayLevel(12);
    // Comparing the full list also shows that early events are dropped and not queued: the level 3
    // event and the first RateApp never turn up.
    EXPECT_EQ(held->events, (std::vector<std::string>{"RateApp", "play_level Level=12"}));
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, AnalyticsStatuses,
    ::testing::Values(StatusCase{0, {}},
                      StatusCase{4,
                                 {"analytics: not all of the analytics service's dependencies "
                                  "could be resolved: UnavailablePermission"}}));

TEST_F(Analytics, CompletionAfterTheFacadeWentTouchesNothing) {
    FirebaseManager* manager = Started();
    // The fake still owns the completion handler after the facade has gone, so the handler can be
    // called with no facade behind it.
    GameObject::Destroy(manager->gameObject());
    engine.Step(kStep);
    held->CompleteOnAnotherThread(0);  // ASan would see a write to freed memory
    EXPECT_NE(FirebaseManager::Instance(), nullptr);
}

TEST(AnalyticsEndToEnd, EventsLandInTheDataFolderOnceTheRealCheckHasRun) {
    ScratchFolder dir;
    auto analytics = std::make_shared<FileAnalytics>(std::make_shared<EventLog>(dir.path()));
    AnalyticsService::SetCurrent(analytics);
    {
        Engine engine;
        FirebaseManager* manager = FirebaseManager::Instance();
        engine.Step(kStep);
        // The check completes on the service's thread; until then the event is dropped.
        for (int i = 0; i < 10000 && analytics->log()->lines().empty(); ++i) {
            // Sent again on each pass because events before the completion are lost. The loop ends
            // once one has been logged, so exactly one play_level line is expected however long
            // the check takes. The cap of 10000 passes, each sleeping 1 ms, keeps a check that
            // never completes from hanging the test.
            manager->LogEventPlayLevel(7);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        manager->LogEvent("ShowPopupRate");
    }
    AnalyticsService::SetCurrent(nullptr);
    // Reads the file back from disk, not the log's lines in memory, so it covers what was really
    // written. The scratch folder has to live until this point.
    const auto lines = ScratchFolder::Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"("name":"play_level","params":{"Level":7})"), std::string::npos);
    EXPECT_NE(lines[1].find(R"("name":"ShowPopupRate","params":{})"), std::string::npos);
}

}  // namespace
