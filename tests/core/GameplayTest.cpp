// The gameplay controller through real taps: level set-up, selection, the pour rule, the win,
// and replacing the level.
#include <random>

#include "core/PlayFixture.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {

class GameplayTest : public PlayFixture {
  protected:
    bool RowShown(int row) { return game().layerPositions.at(row)->gameObject()->activeSelf(); }
    bool SlotShown(int slot) { return game().spawnPositions.at(slot)->gameObject()->activeSelf(); }
};

TEST_F(GameplayTest, RowsAndSlotsFollowTheTubeCount) {
    struct Case {
        int tubes;
        bool rows[3];
    };
    const Case cases[] = {{1, {true, false, false}},
                          {5, {true, false, false}},
                          {6, {true, true, false}},
                          {10, {true, true, false}},
                          {11, {true, true, true}}};
    for (const Case& c : cases) {
        Level level(c.tubes);
        level[0] = {1, 1, 1, 1};
        Play({level});
        SCOPED_TRACE(c.tubes);
        ASSERT_EQ(tubes(), c.tubes);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(RowShown(row), c.rows[row]);
        for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(SlotShown(slot), slot < c.tubes);
        for (int i = 0; i < c.tubes; ++i)
            EXPECT_EQ(tube(i).transform()->position(), game().spawnPositions[i]->position());
    }
}

TEST_F(GameplayTest, SetUpShowsCorksButNeverWinsOrPlaysTheEffect) {
    Play({{{2, 2, 2, 2}, {3, 3, 3, 3}, {}}});
    host->Step(10);
    EXPECT_FALSE(game().isWin);  // the win check runs only at the end of a pour
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(tube(i).done());
        EXPECT_TRUE(tube(i).cork->activeSelf());
        EXPECT_FALSE(tube(i).completedEffect->isPlaying());
        EXPECT_FALSE(tube(i).completedAudio->isPlaying());
    }
    EXPECT_FALSE(tube(2).cork->activeSelf());
    // A complete tube cannot be lifted.
    Tap(0);
    EXPECT_FALSE(tube(0).busy());
    EXPECT_FALSE(game().currentCollection);
}

TEST_F(GameplayTest, TapLiftsAndTappingAgainOrOutsidePutsDown) {
    Play({{{1, 2}, {2, 1}, {}}});
    const float rest = tube(0).transform()->position().y;
    Tap(0);
    EXPECT_TRUE(tube(0).busy());
    EXPECT_EQ(game().currentCollection, &tube(0));
    host->Step(10);
    EXPECT_FLOAT_EQ(tube(0).transform()->position().y, rest + 1.0f);
    EXPECT_TRUE(pulses.empty());  // lifting never vibrates

    Tap(0);
    EXPECT_FALSE(game().currentCollection);
    Settle();
    EXPECT_FLOAT_EQ(tube(0).transform()->position().y, rest);
    EXPECT_EQ(pulses, (std::vector<int>{Vibration::kPeekMilliseconds}));

    Tap(1);
    TapOutside();
    EXPECT_FALSE(game().currentCollection);
    Settle();
    EXPECT_FLOAT_EQ(tube(1).transform()->position().y, rest);
    EXPECT_EQ(Board(), (Level{{1, 2}, {2, 1}, {}}));
}

TEST_F(GameplayTest, PourRuleDecidesWhatMoves) {
    struct Case {
        const char* name;
        Level level;
        int from, to;
        Level want;
    };
    const Case cases[] = {
        {"whole run fits", {{2, 4, 4}, {3, 4}}, 0, 1, {{2}, {3, 4, 4, 4}}},
        {"as many as fit", {{4, 4, 4}, {1, 1, 4}}, 0, 1, {{4, 4}, {1, 1, 4, 4}}},
        {"tops differ", {{1, 2}, {2, 1}}, 0, 1, {{1, 2}, {2, 1}}},
        {"target full", {{3}, {1, 2, 1, 3}}, 0, 1, {{3}, {1, 2, 1, 3}}},
        {"into empty", {{6, 5}, {}}, 0, 1, {{6}, {5}}},
        {"from empty", {{6}, {}}, 1, 0, {{6}, {}}},
    };
    for (const Case& c : cases) {
        Play({c.level});
        SCOPED_TRACE(c.name);
        Pour(c.from, c.to);
        Settle();
        EXPECT_EQ(Board(), c.want);
        EXPECT_FALSE(game().currentCollection);
    }
}

TEST_F(GameplayTest, EmptyTubeLiftsAndItsPourIsPutDownAtOnce) {
    Play({{{1, 1}, {}}});
    Tap(1);
    EXPECT_TRUE(tube(1).busy());
    host->PointerDown(0, SlotOnScreen(0));
    host->Step();
    EXPECT_TRUE(game().CanAction());  // the illegal pour released the controller at once
    EXPECT_FALSE(game().currentCollection);
    host->PointerUp(0, SlotOnScreen(0));
    Settle();
    EXPECT_EQ(Board(), (Level{{1, 1}, {}}));
    EXPECT_EQ(pulses.size(), 1u);
    EXPECT_TRUE(game().histories.empty());
}

TEST_F(GameplayTest, NoVibrationWhenSwitchedOff) {
    Play({{{1, 1}, {}}});
    DataManager::Instance()->TurnVibrate(false);
    Pour(1, 0);
    Settle();
    EXPECT_TRUE(pulses.empty());
}

TEST_F(GameplayTest, BusyTubesCannotBeLiftedButCanBePouredInto) {
    Play({{{1, 1}, {2, 1}, {}}});
    Pour(0, 2);
    host->Step(30);  // both tubes of the pour are busy now
    ASSERT_TRUE(tube(0).busy());
    ASSERT_TRUE(tube(2).busy());
    Tap(2);
    EXPECT_FALSE(game().currentCollection);
    Pour(1, 2);  // legality is judged on the stack as it is now
    Settle();
    EXPECT_EQ(Board(), (Level{{}, {2}, {1, 1, 1}}));
}

TEST_F(GameplayTest, WinWithAnEmptyTubeThenTapsAreIgnoredUntilTheNextLevel) {
    Play({{{7, 7, 7}, {7}, {}}, {{3}, {3, 3, 3}}});
    Pour(1, 0);
    Settle();
    EXPECT_TRUE(game().isWin);
    EXPECT_TRUE(tube(0).completedEffect->isPlaying());
    EXPECT_TRUE(tube(0).completedAudio->isPlaying());
    Tap(0);
    EXPECT_FALSE(game().currentCollection);
    host->Advance(3.0);
    EXPECT_TRUE(ui().winScreen->activeSelf());
    EXPECT_FALSE(ui().mainScreen->activeSelf());
    EXPECT_EQ(ui().txtLevelWin->text(), "Level: 1");

    // What the win screen's next button does around the controller's next level.
    game().NextLevel();
    ui().winScreen->SetActive(false);
    ui().mainScreen->SetActive(true);
    EXPECT_EQ(DataManager::Instance()->userData.CurrentLevel, 1);
    EXPECT_FALSE(game().isWin);
    EXPECT_EQ(Board(), (Level{{3}, {3, 3, 3}}));
    Pour(0, 1);
    Settle();
    EXPECT_TRUE(game().isWin);
}

TEST_F(GameplayTest, SecondLevelShowsTheTipUntilWon) {
    const Level level = {{5}, {5, 5, 5}};
    for (int index : {0, 1, 2}) {
        Play({level, level, level}, index);
        EXPECT_EQ(ui().tutorials->tutlv2->activeSelf(), index == 1) << index;
        Pour(0, 1);
        Settle();
        ASSERT_TRUE(game().isWin);
        EXPECT_FALSE(ui().tutorials->tutlv2->activeSelf());
    }
}

TEST_F(GameplayTest, FreeUndosPerLevel) {
    const std::vector<Level> table(16, Level{{1}, {1, 1, 1}});
    struct Case {
        int index, allowance;
    };
    for (Case c : {Case{0, 3}, Case{3, 3}, Case{4, 5}, Case{5, 3}, Case{9, 5}, Case{14, 5}}) {
        Play(table, c.index);
        EXPECT_EQ(game().BackStepCount(), c.allowance) << c.index;
    }
}

TEST_F(GameplayTest, CheckAllCollectionsSeesAnyBusyTube) {
    Play({{{1, 1}, {}}});
    EXPECT_FALSE(game().CheckAllCollections());
    Tap(0);
    EXPECT_TRUE(game().CheckAllCollections());
    Tap(1);
    EXPECT_TRUE(game().CheckAllCollections());
    Settle();
    EXPECT_FALSE(game().CheckAllCollections());
}

// Whatever the taps and their timing, no layer is lost or made. The taps here favour the
// dangerous moments: pours into a tube that is still being filled or is pouring itself.
TEST_F(GameplayTest, OverlappingPoursKeepEveryColoursCount) {
    const Level level = {{1, 1, 2, 2}, {2, 2, 1, 1}, {3, 3}, {3, 3}, {1}, {2}, {}, {}};
    const auto start = Counts(level);
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Play({level});
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, tubes() - 1);
        std::uniform_int_distribution<int> gap(0, 12);
        std::bernoulli_distribution preferBusy(0.7);
        auto pause = [&](int pour) {
            for (int f = gap(random); f > 0; --f) {
                host->Step();
                ASSERT_EQ(Counts(Board()), start) << "seed " << seed << " pour " << pour;
                for (int i = 0; i < tubes(); ++i) ASSERT_LE(tube(i).StackCount(), 4);
            }
        };
        for (int pour = 0; pour < 40 && !game().isWin; ++pour) {
            const int from = pick(random);
            Tap(from);
            pause(pour);
            // Prefer a tube that pours are already filling and that this one may pour into.
            int to = pick(random);
            if (preferBusy(random)) {
                for (int i = 0; i < tubes(); ++i)
                    if (i != from && tube(i).IncomingCount() > 0 &&
                        tube(from).IsSameTopColor(&tube(i)))
                        to = i;
            }
            Tap(to);
            pause(pour);
        }
        if (game().currentCollection) TapOutside();
        Settle();
        EXPECT_EQ(Counts(Board()), start) << "seed " << seed;
    }
}

// While layers flow the board stands half way; the poured board is already where the pours
// that have arrived will leave it, and the board comes to it once they have all moved.
TEST_F(GameplayTest, PouredBoardIsWhereTheArrivedPoursLeadTheBoard) {
    using Colvane::Rules::Board;
    Play({{{1, 2, 2}, {3}, {}, {}}});
    EXPECT_EQ(game().Poured(), game().board);
    Pour(0, 2);
    host->Step(2);  // on the way: nothing counts as poured yet
    EXPECT_EQ(game().Poured(), game().board);
    host->Step(28);  // arrived, one of the two layers moved
    const Board after = Board::FromColorLists({{1}, {3}, {2, 2}, {}});
    EXPECT_EQ(game().board, Board::FromColorLists({{1, 2}, {3}, {2}, {}}));
    EXPECT_EQ(game().Poured(), after);
    EXPECT_EQ(tube(2).IncomingCount(), 1);
    Settle();
    EXPECT_EQ(game().board, after);
    EXPECT_EQ(game().Poured(), after);
    EXPECT_EQ(tube(2).IncomingCount(), 0);
}

TEST_F(GameplayTest, TwoPoursIntoOneTubeShareItsRoom) {
    // Both pours are legal when tapped; the second finds only one slot left on arrival.
    Play({{{5, 5}, {5, 5}, {5}, {}}});
    Tap(0);
    Tap(2);
    Tap(1);
    Tap(2);
    Settle();
    EXPECT_EQ(Board(), (Level{{}, {5}, {5, 5, 5, 5}, {}}));
}

TEST_F(GameplayTest, PourWhoseTargetTookAnotherColourMovesNothing) {
    // Both taps find the empty tube; the first arrival gives it colour 1, so colour 2 stays.
    Play({{{1}, {2}, {}}});
    Tap(0);
    Tap(2);
    Tap(1);
    Tap(2);
    Settle();
    EXPECT_EQ(Board(), (Level{{}, {2}, {1}}));
    // The second pour still ran, with no layer, and left nothing to undo.
    EXPECT_EQ(game().histories.size(), 1u);
    EXPECT_EQ(game().BackStepCount(), 3);
}

// The tubes of a pour under way cannot be lifted: the target from the pour tap until its last
// layer is in, the source until it is back on its slot. A target lifted during the approach
// filled in the air and poured on while still filling, splitting a run.
TEST_F(GameplayTest, TubesOfAPourUnderWayCannotBeLifted) {
    struct Case {
        const char* name;
        int tap;     // the tube tapped again
        int frames;  // frames after the pour tap
    };
    const Case cases[] = {
        {"target at once", 0, 0},          {"target late in the approach", 0, 12},
        {"target while it fills", 0, 40},  {"source during the approach", 1, 4},
        {"source while it drains", 1, 40}, {"source on its way back", 1, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play({{{3, 3}, {3}, {}}});
        Pour(1, 0);
        host->Step(c.frames);
        ASSERT_TRUE(tube(c.tap).busy());
        Tap(c.tap);
        EXPECT_FALSE(game().currentCollection);
        Tap(2);  // what would have poured the lifted tube on
        Tap(2);
        Settle();
        EXPECT_EQ(Board(), (Level{{3, 3, 3}, {}, {}}));
    }
}

// Whatever its colliders let a tap reach, a tube whose own pour is under way takes no pour: its
// drain pops whatever is on top.
TEST_F(GameplayTest, ATubeWhosePourIsUnderWayTakesNoPour) {
    Play({{{3, 3}, {3}, {}}});
    Pour(0, 2);
    host->Step(30);  // one of its two layers has gone
    ASSERT_EQ(tube(0).StackCount(), 1);
    EXPECT_EQ(tube(1).PourCountInto(&tube(0)), 0);
    EXPECT_EQ(tube(1).PourCountInto(&tube(2)), 1);
    Settle();
    EXPECT_EQ(tube(1).PourCountInto(&tube(0)), 1);
}

// With one finger resting outside the tubes, a second finger's taps select and pour: the ray
// starts where that finger went down, not at the mouse position, which follows the first.
TEST_F(GameplayTest, ASecondFingerTapsWhileTheFirstRests) {
    Play({{{1, 1}, {}, {}}});
    const Vector2 rest(540, 1860);
    host->PointerDown(0, rest);
    host->Step();
    auto tap = [this](int slot) {
        host->PointerDown(1, SlotOnScreen(slot));
        host->Step();
        host->PointerUp(1, SlotOnScreen(slot));
        host->Step();
    };
    tap(0);
    EXPECT_EQ(game().currentCollection, &tube(0));
    tap(2);
    EXPECT_FALSE(game().currentCollection);
    EXPECT_TRUE(tube(2).busy());  // a pour is on its way there
    Settle();
    EXPECT_EQ(Board(), (Level{{}, {}, {1, 1}}));
    host->PointerUp(0, rest);
    host->Step();
}

TEST_F(GameplayTest, LevelMissingFromTheTableGivesOneErrorAndAnEmptyBoard) {
    Debug::Capture log(true);
    Play({});
    EXPECT_EQ(tubes(), 0);
    const auto errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("not in the level table"), std::string::npos);
    TapOutside();  // taps on an empty board do nothing
    EXPECT_FALSE(game().isWin);
}

TEST_F(GameplayTest, DisabledControllerHearsNoTaps) {
    Play({{{1, 1}, {}}});
    game().enabled(false);
    Tap(0);
    EXPECT_FALSE(tube(0).busy());
    game().enabled(true);
    Tap(0);
    EXPECT_TRUE(tube(0).busy());
}

TEST_F(GameplayTest, PooledTubesOfAnUnloadedSceneAreNotReused) {
    const Level level = {{4, 4}, {4, 4}, {}};
    Play({level, level});
    ASSERT_TRUE(game().AddNewCollections());
    game().NextLevel();  // four tubes go to the pool and three come back: one stays there
    host->LoadScene(Brimly::Content::SampleScene::kName);
    host->Step();
    ASSERT_EQ(tubes(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game().collections[i]);
        EXPECT_EQ(tube(i).transform()->parent(), game().transform());
    }
    EXPECT_EQ(Board(), level);
    Pour(0, 1);
    Settle();
    EXPECT_TRUE(game().isWin);
}

class ReplaceLevelTest : public GameplayTest, public ::testing::WithParamInterface<int> {};

// The level is replaced while a tube is lifted, approaching, pouring or returning: nothing
// started on the old board may act on the new one, which starts idle.
TEST_P(ReplaceLevelTest, NothingCarriesOverToTheNextBoard) {
    const Level first = {{1, 1, 2}, {2, 2}, {}};
    const Level second = {{3, 3}, {3, 3}, {}, {}};
    for (bool next : {false, true}) {
        Play({first, second});
        if (GetParam() == 0) {
            Tap(0);
        } else {
            Pour(0, 2);
            host->Step(GetParam());
        }
        ASSERT_TRUE(game().CheckAllCollections());
        if (next)
            game().NextLevel();
        else
            game().ResetLevel();
        const Level want = next ? second : first;
        EXPECT_FALSE(game().currentCollection);
        EXPECT_TRUE(game().CanAction());
        EXPECT_FALSE(game().CheckAllCollections());
        EXPECT_EQ(game().runningTaskCount(), 0);
        for (int i = 0; i < tubes(); ++i) {
            EXPECT_FALSE(TweenEngine::Instance().IsTweening(tube(i).gameObject())) << i;
            EXPECT_EQ(tube(i).transform()->GetChild(0)->localEulerAngles(), Vector3::zero());
            EXPECT_FALSE(tube(i).staticCollider->isTrigger());
        }
        host->Advance(6.0);
        EXPECT_EQ(Board(), want);
        EXPECT_FALSE(game().isWin);
        for (int i = 0; i < tubes(); ++i)
            EXPECT_EQ(tube(i).transform()->position(), game().spawnPositions[i]->position());
        // And the new board plays normally.
        Pour(0, 1);
        Settle();
        EXPECT_EQ(tube(1).StackCount(), next ? 4 : 3);
    }
}

// Frames after the pour tap: lifted only, approaching, draining, tilting back, returning.
INSTANTIATE_TEST_SUITE_P(Moments, ReplaceLevelTest, ::testing::Values(0, 5, 40, 90, 110, 120));

}  // namespace
