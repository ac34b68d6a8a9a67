// The batch: one run per texture change, feathered edges that fade to nothing outside a shape
// and only on its outside edges, seamless strokes, clipped textured quads, half-plane clipping
// that keeps track of which edges are the shape's own, and shapes put on whole pixels that SDL's
// software renderer covers once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/render/Texture2D.h"
#include "platform/sdl/Batch.h"
#include "support/SoftwareSurface.h"

namespace {

using Brimly::Sdl::Batch;
using Brimly::Sdl::TextureKey;

const std::vector<Vector2> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(Batch, StartsARunOnlyWhenTheTextureChanges) {
    Texture2D picture(2, 2);
    Batch b;
    b.FillConvex(kSquare, Color::red());
    b.FillConvex(kSquare, Color::blue());
    b.Use({TextureKey::Kind::Picture, &picture, 0});
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2 corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    b.Quad(corners, uv, Color::white());
    b.Use({TextureKey::Kind::Picture, &picture, 0});
    b.Quad(corners, uv, Color::white());
    b.Use({});
    b.FillConvex(kSquare, Color::red());
    ASSERT_EQ(b.runs().size(), 3u);
    EXPECT_EQ(b.runs()[1].texture.picture, &picture);
    int indices = 0;
    for (const auto& run : b.runs()) {
        EXPECT_EQ(run.firstIndex, indices);
        indices += run.indexCount;
    }
    EXPECT_EQ(indices, static_cast<int>(b.indices().size()));
}

TEST(Batch, FeathersOnlyTheOutsideEdgesOutToTransparent) {
    const std::vector<Color> colors(4, Color::green());
    for (bool allOuter : {true, false}) {
        Batch b;
        b.FillConvex(kSquare, colors,
                     allOuter ? std::vector<bool>{} : std::vector<bool>{true, false, false, false});
        float minY = 0, maxX = 0;
        int clear = 0;
        for (const auto& v : b.vertices()) {
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            if (v.a == 0) {
                ++clear;
                EXPECT_TRUE(v.x < 0 || v.x > 10 || v.y < 0 || v.y > 10) << "a clear vertex inside";
            } else {
                EXPECT_EQ(v.a, 255);
            }
        }
        EXPECT_FLOAT_EQ(minY, -Batch::kFeather);  // the bottom edge always
        EXPECT_FLOAT_EQ(maxX, allOuter ? 10 + Batch::kFeather : 10.0f);
        EXPECT_GE(clear, 2);
    }
}

TEST(Batch, StrokesAreOneStripWithoutOverlapAtBends) {
    Batch b;
    const std::vector<Vector2> line{{0, 0}, {10, 0}, {10, 10}};
    b.Stroke(line, 2.0f, Color::white(), false);
    EXPECT_EQ(b.vertices().size(), 12u);  // four rails per point
    EXPECT_EQ(b.indices().size(), 2u * 3u * 6u);
    // The outer corner of the bend is mitred: (11 + feather) on both axes, not rounded off.
    float best = 0;
    for (const auto& v : b.vertices()) best = std::max(best, std::min(v.x, -v.y));
    EXPECT_NEAR(best, 1.0f + Batch::kFeather, 1e-4f);
}

TEST(Batch, TexturedQuadsAreCutToTheClipRectangleWithTheirPictureCoordinates) {
    Batch b;
    b.clip(Rect(0, 0, 100, 100));
    const Vector2 corners[4] = {{-100, 0}, {100, 0}, {100, 100}, {-100, 100}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.Quad(corners, uv, Color::white());
    for (const auto& v : b.vertices()) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_NEAR(v.u, 0.5f + v.x / 200.0f, 1e-5f);  // the mapping is kept
    }
    const Vector2 outside[4] = {{200, 0}, {300, 0}, {300, 100}, {200, 100}};
    const auto before = b.vertices().size();
    b.Quad(outside, uv, Color::white());
    EXPECT_EQ(b.vertices().size(), before);
}

// SDL's software renderer overflows on triangles of a few hundred thousand pixels (a black
// wedge over the backdrop of a 1440 x 3200 screen): a large picture comes as small triangles
// that tile it exactly, each keeping the picture's mapping.
TEST(Batch, LargeQuadsAreCutIntoSmallTrianglesThatTileThem) {
    Batch b;
    b.clip(Rect(0, 0, 1440, 3200));
    const Vector2 corners[4] = {{-300, -500}, {1740, -500}, {1740, 3700}, {-300, 3700}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.Quad(corners, uv, Color::white());
    const auto& v = b.vertices();
    const auto& idx = b.indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    double area = 0;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Brimly::Sdl::Vertex& p = v[static_cast<std::size_t>(idx[i])];
        const Brimly::Sdl::Vertex& q = v[static_cast<std::size_t>(idx[i + 1])];
        const Brimly::Sdl::Vertex& r = v[static_cast<std::size_t>(idx[i + 2])];
        const float w = std::max({p.x, q.x, r.x}) - std::min({p.x, q.x, r.x});
        const float h = std::max({p.y, q.y, r.y}) - std::min({p.y, q.y, r.y});
        ASSERT_LE(w, Batch::kTile + 0.01f);
        ASSERT_LE(h, Batch::kTile + 0.01f);
        area += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2.0;
        for (const Brimly::Sdl::Vertex* x : {&p, &q, &r}) {
            EXPECT_NEAR(x->u, (x->x + 300.0f) / 2040.0f, 1e-4f);
            EXPECT_NEAR(x->v, (x->y + 500.0f) / 4200.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(area, 1440.0 * 3200.0, 1.0) << "the tiles cover the clipped picture once";
}

// A glass's highlight on a phone held sideways: a bar 3.2 pixels wide with round ends, between
// pixels, in white at 0.38 over black, its corners from the bottom left up (the screen's y runs
// down). SDL's software renderer drops the fractions of the corners, which turned some of the
// long thin triangles from the bottom corner to the top end over: they covered pixels down the
// bar a second and a third time, bright specks.
TEST(Batch, ShapesOnWholePixelsCoverEachPixelOnceOnTheSoftwareRenderer) {
    const Color ink(1.0f, 1.0f, 1.0f, 0.38f);
    const int once = static_cast<int>(std::lround(255.0f * ink.a));
    for (const Vector2 at :
         {Vector2(20.918f, 100.75f), Vector2(20.3f, 100.2f), Vector2(20.6f, 101.5f)}) {
        SoftwareSurface<48, 112> sdl;
        ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        std::vector<Vector2> bar = Brimly::Sdl::Poly::RoundedRect(Rect(0, 0, 3.18f, 90.02f), 1.59f);
        for (Vector2& p : bar) p = {at.x + p.x, at.y - p.y};
        Batch b;
        b.snapToPixels(true);
        b.FillConvex(bar, ink);
        SDL_RenderGeometry(sdl.renderer, nullptr,
                           reinterpret_cast<const SDL_Vertex*>(b.vertices().data()),
                           static_cast<int>(b.vertices().size()), b.indices().data(),
                           static_cast<int>(b.indices().size()));
        const auto px = sdl.Pixels();
        int brightest = 0, inside = 0;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            brightest = std::max<int>(brightest, px[i]);
            inside += px[i] >= once - 2;
        }
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        EXPECT_LE(brightest, once + 1);
        EXPECT_GE(inside, 2 * 80) << "the bar is drawn";
    }
}

TEST(Poly, ClippingKeepsTheSideAndMarksTheCutEdge) {
    std::vector<Vector2> p = kSquare;
    std::vector<bool> outer;
    Brimly::Sdl::Poly::ClipHalfPlane(p, outer, Vector2(0, 1), 4.0f);  // keep y <= 4
    ASSERT_EQ(p.size(), 4u);
    for (const Vector2& q : p) EXPECT_LE(q.y, 4.0f + 1e-5f);
    EXPECT_EQ(std::count(outer.begin(), outer.end(), false), 1);
    // The edge that runs along the cut is the one marked.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (!outer[i]) {
            EXPECT_FLOAT_EQ(p[i].y, 4.0f);
            EXPECT_FLOAT_EQ(p[(i + 1) % p.size()].y, 4.0f);
        }
    Brimly::Sdl::Poly::ClipHalfPlane(p, outer, Vector2(0, 1), -1.0f);
    EXPECT_TRUE(p.empty());
}

}  // namespace
