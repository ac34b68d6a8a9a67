// The atlas: a frame's pictures, glyph pages and plain shapes all sample one texture at the
// texels they meant; a picture that changes is copied again; one too large keeps its own; one
// drawn small samples a copy of that size; a label drawn through it by the software renderer is
// its glyphs' coverage, texel for pixel, at any size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Texture2D.h"
#include "platform/sdl/Atlas.h"
#include "platform/sdl/Batch.h"
#include "platform/sdl/TextLayout.h"

namespace {

using Brimly::Sdl::Atlas;
using Brimly::Sdl::Batch;
using Brimly::Sdl::TextureKey;
using Brimly::Sdl::Vertex;

// The atlas texel under texture coordinates (u, v), RGBA.
std::vector<int> At(const Atlas& atlas, float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(atlas.width()));
    const int y = static_cast<int>(v * static_cast<float>(atlas.height()));
    const std::uint8_t* p = &atlas.rgba()[(static_cast<std::size_t>(y) * atlas.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::shared_ptr<Texture2D> Stripes(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color(x / float(w), y / float(h), 0.5f, 1.0f));
    return t;
}

TEST(Atlas, PicturesGlyphsAndPlainShapesSampleOneTextureWhereTheyMeant) {
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    ASSERT_NE(fonts, nullptr) << error;
    Brimly::Sdl::TextSettings text;
    text.fontSize = 20;
    const auto laid = fonts->Layout("Ag", text, Rect(0, 0, 200, 40), 1.0f);
    ASSERT_EQ(laid.quads.size(), 2u);
    const auto picture = Stripes(40, 30);
    Batch b;
    b.Use({TextureKey::Kind::Picture, picture.get(), 0});
    // The picture's texel (10, 5) counted from the top is its row 24 from the bottom.
    b.UprightRect(0, 0, 40, 30, {0, 0}, {1, 1}, Color::white());
    b.Use({});
    b.FillConvex(std::vector<Vector2>{{50, 0}, {60, 0}, {60, 10}}, Color::red());
    const auto& g = laid.quads[0];
    b.Use({TextureKey::Kind::Glyphs, nullptr, g.page});
    b.UprightRect(g.dest.x, g.dest.y, g.dest.x + g.dest.width, g.dest.y + g.dest.height,
                  {g.u0, g.v0}, {g.u1, g.v1}, Color::white());
    const Batch before = b;
    Atlas atlas;
    atlas.Gather(b, {picture}, fonts.get(), {});
    for (const auto& run : b.runs()) EXPECT_EQ(run.texture.kind, TextureKey::Kind::Atlas);

    const auto& v = b.vertices();
    // The picture's corners and a texel inside it.
    const float du = (v[2].u - v[0].u) / 40.0f, dv = (v[2].v - v[0].v) / 30.0f;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{10, 5}, std::pair{39, 29}}) {
        const auto texel = At(atlas, v[0].u + (x + 0.5f) * du, v[0].v + (y + 0.5f) * dv);
        const Color want = picture->GetPixel(x, 29 - y);
        EXPECT_NEAR(texel[0], want.r * 255, 1) << x << "," << y;
        EXPECT_NEAR(texel[1], want.g * 255, 1) << x << "," << y;
    }
    // The plain shape samples white.
    EXPECT_EQ(At(atlas, v[4].u, v[4].v), (std::vector<int>{255, 255, 255, 255}));
    // The glyph: its coverage as alpha, white, texel for texel.
    const auto& page = fonts->Page(g.page);
    const std::size_t first = b.vertices().size() - 4;
    const int px = static_cast<int>(g.u0 * page.width), py = static_cast<int>(g.v0 * page.height);
    for (int y = 0; y < static_cast<int>(g.dest.height); ++y)
        for (int x = 0; x < static_cast<int>(g.dest.width); ++x) {
            const auto texel = At(atlas, v[first].u + (x + 0.5f) / atlas.width(),
                                  v[first].v + (y + 0.5f) / atlas.height());
            ASSERT_EQ(texel[3],
                      page.alpha[static_cast<std::size_t>((py + y) * page.width + px + x)])
                << x << "," << y;
            ASSERT_EQ(texel[0], 255);
        }
    // Positions stay as they were.
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, before.vertices()[i].x);
        EXPECT_EQ(v[i].y, before.vertices()[i].y);
    }
}

TEST(Atlas, AChangedPictureIsCopiedAgainAndATooLargeOneKeepsItsOwnTexture) {
    const auto picture = Stripes(8, 8);
    const auto large = Stripes(Atlas::kLargest + 1, 4);
    auto gather = [&](Atlas& atlas) {
        Batch b;
        b.Use({TextureKey::Kind::Picture, picture.get(), 0});
        b.UprightRect(0, 0, 8, 8, {0, 0}, {1, 1}, Color::white());
        b.Use({TextureKey::Kind::Picture, large.get(), 0});
        b.UprightRect(0, 10, 100, 14, {0, 0}, {1, 1}, Color::white());
        atlas.Gather(b, {picture, large}, nullptr, {});
        return b;
    };
    Atlas atlas;
    int left = 0, from = 0, right = 0, to = 0;
    Batch b = gather(atlas);
    EXPECT_EQ(b.runs()[0].texture.kind, TextureKey::Kind::Atlas);
    EXPECT_EQ(b.runs()[1].texture.kind, TextureKey::Kind::Picture);
    EXPECT_EQ(b.vertices()[4].u, 0.0f);  // its own coordinates
    ASSERT_TRUE(atlas.TakeChanged(left, from, right, to));
    b = gather(atlas);
    EXPECT_FALSE(atlas.TakeChanged(left, from, right, to)) << "nothing new: nothing to upload";
    picture->SetPixel(0, 7, Color(1, 0, 0, 1));  // the top row
    b = gather(atlas);
    ASSERT_TRUE(atlas.TakeChanged(left, from, right, to));
    const auto& v = b.vertices();
    EXPECT_LE(from, static_cast<int>(v[0].v * atlas.height()));
    EXPECT_GE(to, static_cast<int>(v[2].v * atlas.height()));
    // The picture's texels and their padding, not the atlas's whole width.
    EXPECT_LE(left, static_cast<int>(v[0].u * atlas.width()));
    EXPECT_GE(right, static_cast<int>(std::ceil(v[2].u * atlas.width())));
    EXPECT_LE(right - left, 8 + 4);
    EXPECT_EQ(At(atlas, v[0].u + 0.5f / atlas.width(), v[0].v + 0.5f / atlas.height()),
              (std::vector<int>{255, 0, 0, 255}));
}

// A glyph page takes a whole page's place from its first glyphs, but the atlas (a texture made,
// cleared and uploaded whole each time it grows) holds only the rows written so far; as glyphs
// fill the page lower down it grows to them, and they sample where they meant.
TEST(Atlas, GrowsToTheRowsItHoldsNotToTheRowsAGlyphPageReserves) {
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    ASSERT_NE(fonts, nullptr) << error;
    const auto picture = Stripes(40, 30);
    Brimly::Sdl::TextSettings text;
    Atlas atlas;
    auto gather = [&](const Brimly::Sdl::GlyphQuad& g) {
        Batch b;
        b.Use({TextureKey::Kind::Picture, picture.get(), 0});
        b.UprightRect(0, 0, 40, 30, {0, 0}, {1, 1}, Color::white());
        b.Use({TextureKey::Kind::Glyphs, nullptr, g.page});
        b.UprightRect(g.dest.x, g.dest.y, g.dest.x + g.dest.width, g.dest.y + g.dest.height,
                      {g.u0, g.v0}, {g.u1, g.v1}, Color::white());
        atlas.Gather(b, {picture}, fonts.get(), {});
        return b;
    };
    // Every texel of the glyph's rectangle is the page's coverage.
    auto sampled = [&](const Batch& b, const Brimly::Sdl::GlyphQuad& g) {
        const auto& page = fonts->Page(g.page);
        const Vertex& corner = b.vertices()[4];
        const int px = static_cast<int>(g.u0 * page.width),
                  py = static_cast<int>(g.v0 * page.height);
        for (int y = 0; y < static_cast<int>(g.dest.height); ++y)
            for (int x = 0; x < static_cast<int>(g.dest.width); ++x)
                if (At(atlas, corner.u + (x + 0.5f) / atlas.width(),
                       corner.v + (y + 0.5f) / atlas.height())[3] !=
                    page.alpha[static_cast<std::size_t>((py + y) * page.width + px + x)])
                    return false;
        return true;
    };
    text.fontSize = 20;
    const auto small = fonts->Layout("A", text, Rect(0, 0, 200, 40), 1.0f);
    ASSERT_EQ(small.quads.size(), 1u);
    Batch b = gather(small.quads[0]);
    EXPECT_EQ(atlas.height(), 256) << "a page of 1024 rows reserved, a few dozen written";
    int left = -1, from = -1, right = -1, to = -1;
    ASSERT_TRUE(atlas.TakeChanged(left, from, right, to));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, atlas.width());
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, atlas.rowsWritten());
    EXPECT_LT(atlas.rowsWritten(), 64);
    EXPECT_TRUE(sampled(b, small.quads[0]));

    // Large glyphs fill the page's shelves downwards, past the atlas's first 256 rows.
    text.fontSize = 200;
    const auto large = fonts->Layout("QWERTYUIOPAS", text, Rect(0, 0, 8000, 400), 1.0f);
    ASSERT_FALSE(large.quads.empty());
    const auto& last = large.quads.back();
    ASSERT_EQ(last.page, small.quads[0].page);
    ASSERT_GT(last.v1 * 1024.0f, 300.0f) << "the last glyph lies below the atlas's first rows";
    b = gather(last);
    EXPECT_EQ(atlas.height(), 512);
    EXPECT_GE(atlas.rowsWritten(), static_cast<int>(last.v1 * 1024.0f));
    EXPECT_TRUE(sampled(b, last));
    EXPECT_TRUE(sampled(gather(small.quads[0]), small.quads[0]));
}

// A checkerboard of white and clear texels drawn at a quarter of its size samples a copy of
// that size in which every texel is the mean, half-covered white, not one of the squares.
TEST(Atlas, APictureDrawnSmallSamplesACopyMadeAtTheSizeItIsDrawn) {
    auto board = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            board->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color(1, 1, 1, 0));
    for (float size : {16.0f, 40.0f, 64.0f}) {
        Batch b;
        b.Use({TextureKey::Kind::Picture, board.get(), 0});
        b.UprightRect(10, 10, 10 + size, 10 + size, {0, 0}, {1, 1}, Color::white());
        Atlas atlas;
        atlas.Gather(b, {board}, nullptr, {});
        const auto& v = b.vertices();
        const int texels = static_cast<int>(std::lround((v[2].u - v[0].u) * atlas.width()));
        const auto mid = At(atlas, (v[0].u + v[2].u) / 2, (v[0].v + v[2].v) / 2);
        if (size / 64.0f < Atlas::kShrinkBelow) {
            EXPECT_EQ(texels, static_cast<int>(size)) << size;
            EXPECT_NEAR(mid[3], 128, 20) << size;
            EXPECT_EQ(mid[0], 255) << size;
        } else {
            EXPECT_EQ(texels, 64) << size;
            EXPECT_TRUE(mid[3] == 0 || mid[3] == 255) << size << ": " << mid[3];
        }
    }
}

// White text on black through the renderer's path (glyph rectangles on the atlas, SDL's software
// renderer): every pixel of the label is its glyph's coverage, at a phone's small scales too.
TEST(Atlas, SmallLabelsAreTheirGlyphsTexelForPixel) {
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    ASSERT_NE(fonts, nullptr) << error;
    for (float scale : {0.203f, 0.296f, 1.0f}) {
        Brimly::Sdl::TextSettings text;
        text.fontSize = 38;
        text.fontStyle = FontStyle::Bold;
        text.alignment = TextAnchor::MiddleCenter;
        const auto laid =
            fonts->Layout("Add tube", text, Rect(3.3f, 2.6f, 240 * scale, 60 * scale), scale);
        Batch b;
        b.clip(Rect(0, 0, 256, 64));
        for (const auto& q : laid.quads) {
            b.Use({TextureKey::Kind::Glyphs, nullptr, q.page});
            b.UprightRect(q.dest.x, q.dest.y, q.dest.x + q.dest.width, q.dest.y + q.dest.height,
                          {q.u0, q.v0}, {q.u1, q.v1}, Color::white());
        }
        Atlas atlas;
        atlas.Gather(b, {}, fonts.get(), {});
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(r, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           atlas.width(), atlas.height());
        SDL_UpdateTexture(t, nullptr, atlas.rgba().data(), atlas.width() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, t, reinterpret_cast<const SDL_Vertex*>(b.vertices().data()),
                           static_cast<int>(b.vertices().size()), b.indices().data(),
                           static_cast<int>(b.indices().size()));
        SDL_RenderFlush(r);
        // What the glyphs' coverage laid over each other in order gives, white on black.
        std::vector<float> want(256 * 64, 0.0f);
        for (const auto& q : laid.quads) {
            const auto& page = fonts->Page(q.page);
            const int px = static_cast<int>(q.u0 * page.width),
                      py = static_cast<int>(q.v0 * page.height);
            for (int y = 0; y < static_cast<int>(q.dest.height); ++y)
                for (int x = 0; x < static_cast<int>(q.dest.width); ++x) {
                    const float a =
                        page.alpha[static_cast<std::size_t>((py + y) * page.width + px + x)] /
                        255.0f;
                    float& w = want[static_cast<std::size_t>(
                        (static_cast<int>(q.dest.y) + y) * 256 + static_cast<int>(q.dest.x) + x)];
                    w = a + w * (1.0f - a);
                }
        }
        int off = 0, ink = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) {
                const auto* p =
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
                const float w = want[static_cast<std::size_t>(y * 256 + x)] * 255.0f;
                // SDL blends in bytes: where two glyphs overlap it may fall a few steps short.
                off += std::abs(p[1] - w) > 4.0f;
                ink += p[1] > 128;
            }
        EXPECT_GT(ink, 20) << "scale " << scale;
        EXPECT_EQ(off, 0) << "scale " << scale;
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
}

}  // namespace
