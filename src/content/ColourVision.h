// How the palette looks to players with the three kinds of dichromacy, and how far apart two
// colours are: the simulations of Machado, Oliveira and Fernandes (2009) at full severity,
// applied in linear sRGB, and the CIE 1976 distance in L*a*b* (D65). Used by the level tool's
// palette report and search and by the pictures' tests.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/base/Math.h"

namespace Brimly::Content {

enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };

class ColourVision {
  public:
    static constexpr std::array<Vision, 4> kAll{Vision::Normal, Vision::Deuteranopia,
                                                Vision::Protanopia, Vision::Tritanopia};
    static std::string_view Name(Vision v);

    // The colour as the vision shows it (alpha kept).
    static Color Simulate(Color c, Vision v);
    struct Lab {
        float L = 0.0f, a = 0.0f, b = 0.0f;
    };
    static Lab ToLab(Color c);
    // CIE 1976 Delta E between two colours as they are (simulate first for a vision).
    static float DeltaE(Color x, Color y);

    struct Pair {
        int first = 0, second = 0;
        float deltaE = 0.0f;
    };
    // Every pair of `palette` under `vision`, closest first.
    static std::vector<Pair> Pairs(const std::vector<Color>& palette, Vision vision);
    // The smallest distance of any pair under any of the four visions.
    static float SmallestDistance(const std::vector<Color>& palette);
};

}  // namespace Brimly::Content
