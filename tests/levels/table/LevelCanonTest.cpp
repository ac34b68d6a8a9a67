// Level identity up to tube order and colour renaming.
#include <gtest/gtest.h>

#include <vector>

#include "levels/table/LevelCanon.h"

namespace {

// Fills in only the tubes, in the order given.
LevelDataSave Make(const std::vector<std::vector<int32_t>>& tubes) {
    LevelDataSave level;
    for (const auto& t : tubes) level.colorConfigs.push_back({t});
    return level;
}

struct CanonCase {
    const char* name;
    std::vector<std::vector<int32_t>> a, b;
    bool same;
};

class Canon : public ::testing::TestWithParam<CanonCase> {};

TEST_P(Canon, KeysAgreeExactlyForTheSamePuzzle) {
    const auto& p = GetParam();
    // Comparing with the flag tests both directions: equal puzzles must share a key, and different
    // ones must not.
    EXPECT_EQ(LevelCanon::Key(Make(p.a)) == LevelCanon::Key(Make(p.b)), p.same);
}

// In ColoursRenamed the mapping is 1 to 7, 2 to 0 and 3 to 5. The last two cases give every colour
// one bottom and one top place, so counting cannot separate them; only following the links shows
// two rings of three against one ring of six.
INSTANTIATE_TEST_SUITE_P(
    LevelCanon, Canon,
    ::testing::Values(
        CanonCase{"TubesReordered",
                  {{1, 2, 1, 2}, {2, 1, 2, 1}, {}},
                  {{}, {2, 1, 2, 1}, {1, 2, 1, 2}},
                  true},
        CanonCase{"ColoursRenamed",
                  {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}},
                  {{7, 0, 5}, {5, 0, 7}, {0, 5, 7}},
                  true},
        CanonCase{"RenamedAndReordered",
                  {{1, 2, 3, 1}, {3, 3, 2, 2}, {1, 2, 3, 1}, {}},
                  {{9, 9, 4, 4}, {}, {8, 4, 9, 8}, {8, 4, 9, 8}},
                  true},
        CanonCase{
            "LayersSwapped", {{1, 2, 1, 2}, {2, 1, 2, 1}}, {{1, 1, 2, 2}, {2, 2, 1, 1}}, false},
        CanonCase{"RenamingMustBeOneToOne", {{1, 2}, {2, 1}}, {{1, 1}, {1, 1}}, false},
        CanonCase{"EmptyTubesCount", {{1, 1, 1, 1}, {}}, {{1, 1, 1, 1}, {}, {}}, false},
        // Symmetric colours leave refinement with ties, which the search must resolve exactly.
        CanonCase{"TiedColoursSameCycle",
                  {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}},
                  {{6, 4}, {2, 3}, {4, 5}, {1, 2}, {5, 6}, {3, 1}},
                  true},
        CanonCase{"TiedColoursDifferentCycles",
                  {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}},
                  {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}},
                  false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LevelCanon, KeyIsAReadableRenumbering) {
    // Colour 5 is renumbered to 0, and the tubes appear in a fixed order that does not depend on
    // the input: empty, one layer, three layers.
    EXPECT_EQ(LevelCanon::Key(Make({{5, 5, 5}, {}, {5}})), "[][0][0,0,0]");
}

TEST(LevelCanon, FullySymmetricLevelStillGivesAKeyQuickly) {
    std::vector<std::vector<int32_t>> tubes;
    // Twelve interchangeable colours have 12!, about 479 million, orderings, so trying them all
    // would make this test very slow.
    for (int c = 0; c < 12; ++c) tubes.push_back({c, c, c, c});
    tubes.push_back({});
    const std::string key = LevelCanon::Key(Make(tubes));
    auto reversed = tubes;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(LevelCanon::Key(Make(reversed)), key);
    // Taking away a single layer must be enough to change the key.
    tubes[0] = {0, 0, 0};
    EXPECT_NE(LevelCanon::Key(Make(tubes)), key);
}

}  // namespace
