// Small level tables for the sim's tests, written in the table's own format.
#pragma once

#include <string>
#include <vector>

#include "levels/table/LevelTable.h"

namespace SimTables {

// Each level is a list of tubes, each tube its colour ids bottom first.
using Level = std::vector<std::vector<int>>;

inline std::string Table(const std::vector<Level>& levels) {
    std::vector<LevelDataSave> saves;
    for (const Level& level : levels) {
        LevelDataSave save;
        for (const auto& tube : level)
            save.colorConfigs.push_back({std::vector<int32_t>(tube.begin(), tube.end())});
        saves.push_back(save);
    }
    return LevelTable::Write(saves);
}

// Levels 0 and 1 carry the tutorial and the tip; tests that tap freely play from index 2 on.
constexpr int kFirstFreeLevel = 2;

// The same level at every index up to and including kFirstFreeLevel.
inline std::string FreeLevel(const Level& level) {
    return Table(std::vector<Level>(kFirstFreeLevel + 1, level));
}

}  // namespace SimTables
