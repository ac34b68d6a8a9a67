// The game screen's part in a level: the win sequence's timing and screens, the reset from the
// screen, the level label and the undo counter.
#include "core/PlayFixture.h"
#include "screens/GameplayUI.h"

namespace {

// Plays small levels on the scene set up by PlayFixture and checks what the game screen shows
// before, during and after a win. Most tests call Play, win with WinFirstLevel, then step the
// host's clock and compare the elapsed time or the active screens. Play has to come first, since
// it puts the board in place that the pours act on, and times are measured from the winning frame.
class GameplayUITest : public PlayFixture {
  protected:
    // Wins the level {{1,1,1},{1}} and answers the time of the winning frame.
    double WinFirstLevel() {
        Pour(1, 0);
        // Stepping stops on the first frame that sees isWin, so the time returned is the zero
        // point for the delays checked below.
        EXPECT_TRUE(host->StepUntil([this] { return game().isWin; }, 300));
        return Time::timeAsDouble();
    }
};

TEST_F(GameplayUITest, LabelAndCounterShowTheLevel) {
    const std::vector<Level> table(5, Level{{1, 1, 1}, {1}});
    // The index counts from 0 and the label from 1, so index 4 reads "Level: 5".
    Play(table, 4);
    EXPECT_EQ(ui().levelText->text(), "Level: 5");
    EXPECT_EQ(ui().returnStepText->text(), "5");
}

TEST_F(GameplayUITest, WinScreenShowsAfterTheGivenTimeWithoutEffects) {
    Play({{{1, 1, 1}, {1}}});
    const double won = WinFirstLevel();
    EXPECT_TRUE(ui().waitBg->activeSelf());
    ASSERT_TRUE(host->StepUntil([this] { return ui().winScreen->activeSelf(); }, 300));
    // One frame of tolerance at 60 frames a second, because the change is only seen on a whole
    // step.
    EXPECT_NEAR(Time::timeAsDouble() - won, 2.0, 1.0 / 60.0);
    EXPECT_FALSE(ui().waitBg->activeSelf());
    EXPECT_FALSE(ui().mainScreen->activeSelf());
    EXPECT_EQ(ui().txtLevelWin->text(), "Level: 1");
}

TEST_F(GameplayUITest, EachEffectAddsHalfASecond) {
    Play({{{1, 1, 1}, {1}}});
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 3; ++i) {
        auto* effect = GameObject::Create("WinEffect")->AddComponent<ParticleSystem>();
        // Without this an effect could already be playing before the win, and the wait for
        // isPlaying below would measure nothing.
        effect->main().playOnAwake = false;
        effects.push_back(effect);
        ui().winEffects.emplace_back(effect);
    }
    const double won = WinFirstLevel();
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(host->StepUntil([&] { return effects[k]->isPlaying(); }, 300));
        EXPECT_NEAR(Time::timeAsDouble() - won, 0.5 * (k + 1), 1.0 / 60.0);
    }
    ASSERT_TRUE(host->StepUntil([this] { return ui().winScreen->activeSelf(); }, 300));
    // Three effects at 0.5 s each, then the given 2.0 s: 1.5 + 2.0 = 3.5.
    EXPECT_NEAR(Time::timeAsDouble() - won, 3.5, 1.0 / 60.0);
    for (auto* effect : effects) EXPECT_FALSE(effect->isEmitting());
}

TEST_F(GameplayUITest, WinSoundPlaysOnlyWithSoundOn) {
    for (bool sound : {true, false}) {
        Play({{{1, 1, 1}, {1}}});
        DataManager::Instance()->TurnSound(sound);
        auto* player = GameObject::Create("WinAudio")->AddComponent<AudioSource>();
        player->playOnAwake(false);
        // The test's own player and clip in place of the scene's.
        ui().audios.assign({Ref<AudioSource>(player)});
        ui().clips.assign({AudioClip::Create("Win", 4410, 1, 44100)});
        WinFirstLevel();
        // Checked on the winning frame itself: the clip has 4410 samples at 44100 Hz, so it lasts
        // only 0.1 s.
        EXPECT_EQ(player->isPlaying(), sound);
    }
}

TEST_F(GameplayUITest, ReplayRebuildsTheLevelAndShowsThePlayingScreen) {
    Play({{{1, 1, 1}, {1}}});
    WinFirstLevel();
    // Longer than the 2.0 s delay of a win without effects, so the win screen is up.
    host->Advance(2.5);
    ASSERT_TRUE(ui().winScreen->activeSelf());
    game().OnReplay();
    EXPECT_FALSE(ui().winScreen->activeSelf());
    EXPECT_TRUE(ui().mainScreen->activeSelf());
    EXPECT_FALSE(game().isWin);
    EXPECT_EQ(Board(), (Level{{1, 1, 1}, {1}}));
    EXPECT_EQ(ui().returnStepText->text(), "3");
    // Winning again shows that the rebuilt board can be played, not just displayed.
    Pour(1, 0);
    Settle();
    EXPECT_TRUE(game().isWin);
}

TEST_F(GameplayUITest, NextLevelShowsThePlayingScreenWithTheNextLevel) {
    Play({{{1, 1, 1}, {1}}, {{2, 2}, {2, 2}}});
    WinFirstLevel();
    host->Advance(2.5);
    ASSERT_TRUE(ui().winScreen->activeSelf());
    ui().OnNextLevel();
    EXPECT_FALSE(ui().winScreen->activeSelf());
    EXPECT_TRUE(ui().mainScreen->activeSelf());
    EXPECT_EQ(ui().levelText->text(), "Level: 2");
    EXPECT_EQ(Board(), (Level{{2, 2}, {2, 2}}));
    // Both layers of tube 1 move in one pour, filling tube 0 to four.
    Pour(1, 0);
    Settle();
    EXPECT_TRUE(game().isWin);
}

// Skipping or resetting while the win sequence still plays: the new board is not covered, and
// no win screen comes over it later.
TEST_F(GameplayUITest, ReplacingTheLevelDuringTheWinSequenceEndsIt) {
    for (bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "reset");
        Play({{{1, 1, 1}, {1}}, {{2, 2}, {2, 2}}});
        WinFirstLevel();
        // Stops inside the 2.0 s wait, with the sequence still pending.
        host->Advance(0.5);
        ASSERT_TRUE(ui().waitBg->activeSelf());
        if (next)
            ui().OnNextLevel();
        else
            game().OnReplay();
        EXPECT_FALSE(ui().waitBg->activeSelf());
        // Well past the 1.5 s that were left, so a sequence still running would have shown its
        // screen by now.
        host->Advance(4.0);
        EXPECT_FALSE(ui().winScreen->activeSelf());
        EXPECT_TRUE(ui().mainScreen->activeSelf());
        EXPECT_FALSE(game().isWin);
        Pour(1, 0);
        Settle();
        EXPECT_TRUE(game().isWin);
    }
}

}  // namespace
