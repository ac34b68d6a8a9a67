// Tests of the log: prefixes, one line per call, nested captures and writes from other threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine/base/Debug.h"

namespace {

// Captures collect what is logged while they exist, and the tests read them back as full lines or
// by severity. Full lines carry the warning or error prefix, while the severity lists hold the
// bare message. A line break inside a message is stored as a backslash and n, which keeps one call
// to one line.
TEST(Debug, CaptureSeesLinesWithPrefixes) {
    Debug::Capture cap(true);
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken\nsecond");
    EXPECT_EQ(cap.lines(),
              (std::vector<std::string>{"plain", "warning: careful", "error: broken\\nsecond"}));
    EXPECT_EQ(cap.errors(), (std::vector<std::string>{"broken\\nsecond"}));
    EXPECT_EQ(cap.warnings(), (std::vector<std::string>{"careful"}));
    cap.clear();
    EXPECT_TRUE(cap.lines().empty());
}

// An inner capture doesn't hide lines from the outer one: "two" appears in both.
TEST(Debug, CapturesNest) {
    Debug::Capture outer(true);
    Debug::LogError("one");
    {
        Debug::Capture inner(true);
        Debug::LogError("two");
        EXPECT_EQ(inner.errors(), (std::vector<std::string>{"two"}));
    }
    Debug::LogError("three");
    EXPECT_EQ(outer.errors(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Debug, LinesFromOtherThreadsStayWhole) {
    Debug::Capture cap(true);
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads are running.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Debug::LogError("t" + std::to_string(t));
        });
    }
    for (auto& th : threads) th.join();
    const auto errors = cap.errors();
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> perThread(kThreads, 0);
    for (const auto& e : errors) {
        // Each message is "t" and one digit, so a torn or merged line would have another length.
        // This relies on kThreads staying below 10.
        ASSERT_EQ(e.size(), 2u) << e;
        ++perThread[e[1] - '0'];
    }
    for (int n : perThread) EXPECT_EQ(n, kLines);
}

}  // namespace
