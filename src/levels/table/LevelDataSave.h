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
    bool operator==(const LevelDataSave&) const = default;
};
