// Raster: a batch's plain-colour triangles composited into a picture of their own, so a shape
// of many triangles (the glass) is drawn once and then copied as one rectangle. Pixel centres
// are sampled as SDL's renderers sample them, colours are interpolated across each triangle and
// laid over each other in order; shared edges are covered once (top-left rule).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/Batch.h"

namespace Brimly::Sdl {

// The triangles of `batch` laid over transparent pixels [x0, x0 + w) x [y0, y0 + h) of the
// target: straight (not premultiplied) RGBA, top row first. `likeSoftware`: as SDL's software
// renderer draws them (corners cut to whole pixels, an upright rectangle of two triangles
// filled as one); otherwise as a GPU does, at the corners as they are.
std::vector<std::uint8_t> Composite(const Batch& batch, int x0, int y0, int w, int h,
                                    bool likeSoftware = true);

}  // namespace Brimly::Sdl
