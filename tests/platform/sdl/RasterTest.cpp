// The composite of a batch's triangles, laid over a background, is what SDL's software renderer
// draws from the same triangles: a glass drawn once into a picture and then copied looks as it
// did drawn in place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/Batch.h"
#include "platform/sdl/Raster.h"
#include "support/SoftwareSurface.h"

namespace {

// Draws one batch of translucent shapes in two ways and compares the colours pixel by pixel. One
// path sends the triangles through SDL_RenderGeometry onto a patterned background; the other turns
// them into a picture with Composite, which the test then blends over the same background bytes
// itself. Both start from the same vertices and cover the same kW by kH area, so equal indices
// mean equal pixels.
constexpr int kW = 160, kH = 480;
using Surface = SoftwareSurface<kW, kH>;

// Shapes like the glass's at an offset: a translucent fill, two strokes along a round-bottomed
// outline, upright rounded bars.
Brimly::Sdl::Batch Shapes(Vector2 at, float s) {
    Brimly::Sdl::Batch b;
    // The path runs down the left side, round the arc and up the right. At (80, 240) and scale 1
    // it starts at (60, 180), rounds (80, 280) with radius 20 and ends at (100, 180). The strokes
    // and bars overlap the fill, so the order of blending counts too.
    std::vector<Vector2> outline{{at.x - 20 * s, at.y - 60 * s}};
    Brimly::Sdl::Poly::Arc(outline, {at.x, at.y + 40 * s}, 20 * s, Mathf::PI, 0.0f, 20);
    outline.emplace_back(at.x + 20 * s, at.y - 60 * s);
    b.FillConvex(outline, Color(0.85f, 0.93f, 1.0f, 0.3f));
    b.Stroke(outline, 1.7f * s, Color(0.05f, 0.09f, 0.16f, 0.55f), false);
    b.Stroke(outline, 3.1f * s, Color(0.9f, 0.95f, 1.0f, 0.6f), false);
    b.FillConvex(
        Brimly::Sdl::Poly::RoundedRect(Rect(at.x - 25 * s, at.y - 66 * s, 50 * s, 6 * s), 3 * s),
        Color(0.93f, 0.97f, 1.0f, 0.85f));
    b.FillConvex(
        Brimly::Sdl::Poly::RoundedRect(Rect(at.x - 14 * s, at.y - 50 * s, 4 * s, 80 * s), 2 * s),
        Color(1, 1, 1, 0.38f));
    return b;
}

std::vector<std::uint8_t> Background() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
            // Red changes with x, green with y and blue by 8-pixel squares, so a shifted or
            // wrongly weighted pixel shows. Green wraps to 0 at y = 226, which is harmless as both
            // paths use the same bytes. Alpha is full, so the background is opaque.
            p[0] = static_cast<std::uint8_t>(40 + x);
            p[1] = static_cast<std::uint8_t>(30 + y);
            p[2] = (x / 8 + y / 8) % 2 ? 200 : 90;
            p[3] = 255;
        }
    return px;
}

TEST(Raster, TheCompositeLaidOverABackgroundIsWhatSdlDrawsInPlace) {
    // At scale 2.5 the shapes span about 125 by 315 pixels and still fit the surface. The
    // fractional and half-pixel positions move the edges against the pixel centres, where coverage
    // is decided.
    for (float scale : {1.0f, 2.5f})
        for (Vector2 at : {Vector2(80.0f, 240.0f), Vector2(79.3f, 240.6f), Vector2(80.75f, 239.1f),
                           Vector2(79.5f, 240.5f)}) {
            const Brimly::Sdl::Batch batch = Shapes(at, scale);
            const auto background = Background();
            Surface sdl;
            ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
            SDL_Texture* back = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STATIC, kW, kH);
            SDL_UpdateTexture(back, nullptr, background.data(), kW * 4);
            SDL_RenderCopy(sdl.renderer, back, nullptr, nullptr);
            SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
            SDL_Texture* white = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32,
                                                   SDL_TEXTUREACCESS_STATIC, 8, 8);
            std::vector<std::uint8_t> full(8 * 8 * 4, 255);
            SDL_UpdateTexture(white, nullptr, full.data(), 8 * 4);
            // A textured SDL_RenderGeometry call blends by the texture's mode, so without this the
            // translucent shapes could overwrite the background.
            SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
            // Plain shapes sample a white texel, as they do on the renderer's atlas.
            Brimly::Sdl::Batch tex = batch;
            // Changes only the copy; Composite gets the batch with its own coordinates. The middle
            // of an all-white texture leaves the vertex colours as they are.
            for (auto& v : tex.mutableVertices()) v.u = v.v = 0.5f;
            // The cast relies on the batch's vertex having the same layout as SDL_Vertex:
            // position, colour, texture coordinates.
            SDL_RenderGeometry(sdl.renderer, white,
                               reinterpret_cast<const SDL_Vertex*>(tex.vertices().data()),
                               static_cast<int>(batch.vertices().size()), batch.indices().data(),
                               static_cast<int>(batch.indices().size()));
            const auto drawn = sdl.Pixels();
            SDL_DestroyTexture(back);
            SDL_DestroyTexture(white);

            const auto picture = Brimly::Sdl::Composite(batch, 0, 0, kW, kH);
            int off = 0, worst = 0;
            std::string first;
            for (std::size_t i = 0; i < picture.size(); i += 4) {
                const float a = picture[i + 3] / 255.0f;
                for (int c = 0; c < 3; ++c) {
                    // The picture holds colours not multiplied by alpha, so they are weighted
                    // here: 200 at alpha 51 over 100 gives 200 * 0.2 + 100 * 0.8 = 120.
                    const float laid = picture[i + c] * a + background[i + c] * (1.0f - a);
                    const int d = std::abs(static_cast<int>(std::lround(laid)) - drawn[i + c]);
                    worst = std::max(worst, d);
                    // A difference of up to 3 levels is allowed. `off` counts channels, not
                    // pixels, and its first increment also records the place: byte 1296 is pixel
                    // 324, at x 4, y 2.
                    if (d > 3 && off++ == 0)
                        first =
                            "x " + std::to_string(i / 4 % kW) + " y " + std::to_string(i / 4 / kW);
                }
            }
            EXPECT_EQ(off, 0) << "scale " << scale << " at " << at.x << ", " << at.y << ": worst "
                              << worst << ", first " << first;
        }
}

}  // namespace
