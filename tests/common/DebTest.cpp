// Tests of Deb: its log calls accept any message and reach no log.
#include <gtest/gtest.h>

#include <string>

#include "common/Deb.h"
#include "platform/engine/base/Debug.h"

namespace {

struct Anything {
    int x = 1;
};

TEST(Deb, DropsEveryMessage) {
    Debug::Capture cap(true);
    Game::Common::Deb::Log("text");
    Game::Common::Deb::LogWarning(std::string("warning"));
    Game::Common::Deb::LogError(42);
    Game::Common::Deb::Log(Anything{});
    Debug::Log("control");
    EXPECT_EQ(cap.lines(), std::vector<std::string>{"control"});
}

}  // namespace
