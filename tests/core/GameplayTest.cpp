// The gameplay controller through real taps: level set-up, selection, pours and the win.
#include "core/PlayFixture.h"

namespace {

class GameplayTest : public PlayFixture {};

TEST_F(GameplayTest, SmokePour) {
    Play({{{1, 1, 1}, {1}}});
    ASSERT_EQ(tubes(), 2);
    EXPECT_EQ(Board(), (Level{{1, 1, 1}, {1}}));
    Pour(1, 0);
    Settle();
    EXPECT_EQ(Board(), (Level{{1, 1, 1, 1}, {}}));
    EXPECT_TRUE(game().isWin);
}

}  // namespace
