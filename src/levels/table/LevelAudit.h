// What a level table holds that the game reads without a word but a player would notice:
// rows that give no level, layer values the game reads otherwise than they look, and levels
// that cannot be played as meant. Used by the level tool; the game itself keeps the table's
// reading rules and says nothing.
#pragma once

#include <string>
#include <vector>

#include "levels/table/LevelData.h"
#include "levels/table/LevelDataSave.h"

class LevelAudit {
  public:
    // One line per fault of the rows as written, numbered by row (from 1): a total_pipe below 1
    // (the row gives no level and the rows after it close up), a negative layer value other
    // than -1, a layer without liquid below a filled one in the same slot.
    static std::vector<std::string> Rows(const std::vector<LevelData>& rows);

    // One line per fault of the playable levels, numbered by level (from 1): a level holding no
    // liquid, a level already sorted (the win check runs only after a pour, so there is nothing
    // to do), a colour id outside the game's palette of `paletteSize` colours (drawn as colour
    // 0, so two colours look alike).
    static std::vector<std::string> Levels(const std::vector<LevelDataSave>& levels,
                                           int paletteSize);

    // LevelCheckBug's lines with what they mean: "Level 2, Color 3 Thừa màu! (colour 3 has 5
    // layers, 4 expected: one full tube)".
    static std::vector<std::string> ColourCounts(const std::vector<LevelDataSave>& levels);
};
