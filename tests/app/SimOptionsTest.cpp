// The `brimly sim` command line: each option in both spellings, and the faults that stop the
// program before it starts.
#include <gtest/gtest.h>

#include "SimTables.h"
#include "app/sim/SimOptions.h"
#include "levels/table/LevelTable.h"

namespace {

using Brimly::Sim::SimOptions;

// The same four values go through each spelling, so a check applied to only one of them shows up
// here. The separate `-3` also pins down that a value may start with a dash without being taken
// for the next option.
TEST(SimOptions, ReadsEveryOptionInBothSpellings) {
    std::string error;
    auto a = SimOptions::Parse(
        {"--levels", "t.json", "--level", "7", "--data-dir", "/tmp/d", "--seed", "-3"}, error);
    auto b = SimOptions::Parse({"--levels=t.json", "--level=7", "--data-dir=/tmp/d", "--seed=-3"},
                               error);
    for (const auto& o : {a, b}) {
        // The assertion ends the test on a refusal, before the lines below dereference an empty
        // result.
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->levelsFile, std::filesystem::path("t.json"));
        EXPECT_EQ(o->level, 7);
        EXPECT_EQ(o->dataDir, std::filesystem::path("/tmp/d"));
        EXPECT_EQ(o->seed, -3);
    }
}

TEST(SimOptions, StartNamesTheFirstScene) {
    std::string error;
    EXPECT_EQ(SimOptions::Parse({"--start", "loading"}, error)->start, SimOptions::Start::Loading);
    EXPECT_EQ(SimOptions::Parse({"--start=game"}, error)->start, SimOptions::Start::Game);
    // With no arguments the start is Unset, a value apart from both scenes, so not naming a scene
    // stays distinguishable from naming one.
    EXPECT_EQ(SimOptions::Parse({}, error)->start, SimOptions::Start::Unset);
}

TEST(SimOptions, NothingGivenLeavesEverythingUnset) {
    std::string error;
    auto o = SimOptions::Parse({}, error);
    ASSERT_TRUE(o.has_value());
    // A path converts to bool only through its optional, so this asks whether a value was given,
    // not what it holds.
    EXPECT_FALSE(o->levelsFile || o->level || o->dataDir || o->seed);
}

// One refused command line, without the program name or `sim`, and a fragment its error must
// contain. As only the fragment is searched for, the words around it can change freely.
struct BadArgs {
    std::vector<std::string> args;
    const char* mentions;
};

class RefusesArguments : public testing::TestWithParam<BadArgs> {};

TEST_P(RefusesArguments, WithOneLineNamingTheFault) {
    std::string error;
    EXPECT_FALSE(SimOptions::Parse(GetParam().args, error).has_value());
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("usage:"), std::string::npos);
}

// The numbers sit outside the 32-bit range: 3000000000 exceeds 2147483647, and 4294967296 is 2^32,
// which would wrap to 0 if it were merely truncated. In the repeated options each value is valid
// alone, so only the repetition can cause the refusal. The empty value is tried in both spellings.
INSTANTIATE_TEST_SUITE_P(Faults, RefusesArguments,
                         testing::Values(BadArgs{{"--fast"}, "unknown argument \"--fast\""},
                                         BadArgs{{"levels.json"}, "unknown argument"},
                                         BadArgs{{"--level"}, "--level needs a value"},
                                         BadArgs{{"--level", "-1"}, "not a level index"},
                                         BadArgs{{"--level", "two"}, "not a level index"},
                                         BadArgs{{"--level", "3000000000"}, "not a level index"},
                                         BadArgs{{"--seed", "1.5"}, "not a 32-bit integer"},
                                         BadArgs{{"--seed", "4294967296"}, "not a 32-bit integer"},
                                         BadArgs{{"--seed", "1", "--seed", "2"}, "given twice"},
                                         BadArgs{{"--levels="}, "needs a file name"},
                                         BadArgs{{"--data-dir", ""}, "needs a folder name"},
                                         BadArgs{{"--start", "menu"}, "is not a scene"},
                                         BadArgs{{"--start", "game", "--start", "loading"},
                                                 "given twice"}));

}  // namespace

// A start reads its level table once: the sim's own checks of the table and the level, then the
// game scene's DataManager, share one reading.
TEST(SimStart, ReadsItsLevelTableOnce) {
    // A table no other test reads, so that no earlier reading stands in for this start's.
    const std::string table = Brimly::SimTables::FreeLevel({{1, 1, 1}, {1}, {}}) + "\n\n\n ";
    // The counter is static and earlier tests may have raised it, so only the difference across
    // this start means anything.
    const std::uint64_t before = LevelTable::Readings();
    auto sim = Brimly::SimTables::Start(Brimly::SimTables::kFirstFreeLevel, table);
    ASSERT_TRUE(sim);
    // Exactly one: 2 would mean a second reading during the start, 0 that an earlier one was
    // reused.
    EXPECT_EQ(LevelTable::Readings() - before, 1u);
    EXPECT_EQ(sim->Tubes(), (Brimly::SimTables::Level{{1, 1, 1}, {1}, {}}));
}
