// One playable level: the colour ids of each tube, bottom layer first, in tube order.
#pragma once

#include <cstdint>
#include <vector>

struct LevelDataSave {
    struct ColorConfig {
        std::vector<int32_t> colorids;
        bool operator==(const ColorConfig&) const = default;
    };

    std::vector<ColorConfig> colorConfigs;
    // The fewest pours that win the level (from the table's "fewest_pours"); -1 unknown.
    int32_t fewestPours = -1;
    bool operator==(const LevelDataSave&) const = default;

    /// The tubes as plain lists, the shape the controller and the rules' board take.
    std::vector<std::vector<int>> ColorLists() const {
        std::vector<std::vector<int>> lists;
        lists.reserve(colorConfigs.size());
        for (const auto& config : colorConfigs)
            lists.emplace_back(config.colorids.begin(), config.colorids.end());
        return lists;
    }
    static LevelDataSave FromColorLists(const std::vector<std::vector<int>>& lists) {
        LevelDataSave level;
        level.colorConfigs.reserve(lists.size());
        for (const auto& tube : lists)
            level.colorConfigs.push_back({std::vector<int32_t>(tube.begin(), tube.end())});
        return level;
    }
};
