// `brimly-levels palette`: how far apart the colours the levels use are, for normal vision and
// the three dichromacies, and the search that chose them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Math.h"

namespace Brimly::PaletteCommand {

// The closest pairs per vision of `palette` (ids from 0), `shown` of them each, and the
// smallest distance over all four visions, as text.
std::string Report(const std::vector<Color>& palette, int shown);

// Twelve colours, each of lightness 40 to 90 (seen against the dark backdrop) and chroma 25 or
// more (no murky greys), whose smallest
// distance under the four visions together is as large as the search finds: hill climbs from
// `restarts` seeded random starts over a grid of sRGB colours; of palettes within the same
// whole unit of distance, the one nearer the colours of `near` wins. They come back in the order
// that keeps each as near as it can to the colour of the same place in `near`, so that an id keeps
// roughly the look it had.
std::vector<Color> Search(const std::vector<Color>& near, uint64_t seed, int restarts);

// "#E6194B"
std::string Hex(Color c);
// "E6194B" or "#E6194B"; nothing for anything else.
std::optional<Color> ParseHex(const std::string& text);

// The command: `palette [--colours HEX,HEX,...]` reports, `palette --search [--seed S]
// [--restarts R]` searches and reports the result against the game's palette.
int Run(const std::vector<std::string>& args);

}  // namespace Brimly::PaletteCommand
