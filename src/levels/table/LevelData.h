// One row of the level table as it is written in the JSON text: 13 tube slots of 4 layers each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The row keeps the table's own vocabulary: "pipe_T_L" is pipe[T - 1][L - 1], layer 1 at the
// bottom.
struct LevelData {
    static constexpr int kSlots = 13;
    static constexpr int kLayers = 4;

    int32_t Level = 0;
    int32_t total_pipe = 0;
    // "fewest_pours": the fewest pours that win the level, as the level tool proved them; -1
    // when the row does not say. A member the original reader never knew, so a table with it
    // stays readable everywhere.
    int32_t fewest_pours = -1;
    std::array<std::array<int32_t, kLayers>, kSlots> pipe = Empty();

    // The JSON key of slot `slot` (1-based) and layer `layer` (1-based): "pipe_3_2".
    static std::string PipeKey(int slot, int layer);

    bool operator==(const LevelData&) const = default;

  private:
    static constexpr std::array<std::array<int32_t, kLayers>, kSlots> Empty() {
        std::array<std::array<int32_t, kLayers>, kSlots> all{};
        for (auto& slot : all) slot.fill(-1);
        return all;
    }
};
