// The tuning record that every tube of a scene shares: capacity, layer amount, timings, the
// palette and the tables that follow the number of layers (tilt angles, level collider).
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"

namespace Colvane::Gameplay {

class GameSetting {
  public:
    int maxStackCount = 4;
    float liquidAmount = 0.25f;
    float murkiness = 0.0f;
    float foamThickness = 0.011f;
    float timeFill = 1.0f;
    float xAdjusted = 0.4f;
    std::vector<Color> colors;
    std::vector<float> popDegrees;
    std::vector<float> col_y;
    std::vector<float> col_size;

    // Ids outside the palette (no colour included) are drawn with the first colour, so a bad
    // id never reads past the table. Throws std::logic_error when the palette is empty.
    Color GetColor(int idx) const;
    // The symbol drawn on colour `idx` when the player asks for symbols: each palette colour
    // has its own, and an id drawn with the first colour gets the first colour's symbol.
    int GetSymbol(int idx) const;
};

}  // namespace Colvane::Gameplay
