// Texture cache and geometry submission of the SDL renderer.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/engine/base/Debug.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/sdl/TextLayout.h"

namespace Sdl {

// Has the SceneDrawer turn a draw list into one vertex and index batch, then walks the batch's
// runs and hands each to SDL. Texture() resolves a run's key on the way, and PictureTexture or
// GlyphTexture creates or refreshes the cached SDL texture at that moment, so uploads happen
// between draw calls. The drawer's Build has to come first, since the clear colour, the runs and
// the picture list are read after it. Vertices go to SDL by pointer cast without conversion, which
// is what these asserts protect.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must have SDL_Vertex's layout");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
}

SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Debug::LogError(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts)
    : renderer_(renderer), fonts_(fonts), drawer_(fonts) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : pictures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : glyphs_)
        if (c.texture) SDL_DestroyTexture(c.texture);
}

int SdlRenderer::DrawFrame() {
    DrawList::Build(list_);
    return Draw(list_);
}

int SdlRenderer::Draw(const DrawList& list) {
    drawer_.Build(list, batch_);
    const Color bg = drawer_.clearColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    drawCalls_ = 0;
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(batch_.vertices().data());
    const int vertexCount = static_cast<int>(batch_.vertices().size());
    for (const Run& run : batch_.runs()) {
        if (run.indexCount == 0) continue;
        SDL_Texture* texture = Texture(run.texture);
        // A null texture is legitimate only for Kind::None, which draws plain vertex colours. For
        // the other kinds it means the lookup or creation failed, and drawing anyway would show
        // solid untextured shapes.
        if (run.texture.kind != TextureKey::Kind::None && !texture) continue;
        // Indices refer to the whole batch's vertex array, so each run passes all the vertices and
        // only its own slice of the indices.
        SDL_RenderGeometry(renderer_, texture, vertices, vertexCount,
                           batch_.indices().data() + run.firstIndex, run.indexCount);
        ++drawCalls_;
    }
    return drawCalls_;
}

SDL_Texture* SdlRenderer::Texture(const TextureKey& key) {
    switch (key.kind) {
        case TextureKey::Kind::None:
            return nullptr;
        case TextureKey::Kind::Glyphs:
            return GlyphTexture(key.page);
        case TextureKey::Kind::Picture:
            // The key holds a raw pointer, but the cache needs the shared_ptr to watch the
            // picture's lifetime, so the owner is looked up in the drawer's list.
            for (const auto& p : drawer_.pictures())
                if (p.get() == key.picture) return PictureTexture(p);
            return nullptr;
    }
    return nullptr;
}

// Rows go up in a Texture2D and down in SDL: flipped on upload, so v = 0 is the top row.
SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Texture2D>& picture) {
    Cached& c = pictures_[picture.get()];
    // The map is keyed by address, and a new picture may be allocated where a destroyed one was.
    // The weak_ptr tells the two apart; an equal address and version alone would show the old
    // image.
    const bool same = !c.source.expired() && c.source.lock() == picture;
    if (same && c.version == picture->version() && c.texture) return c.texture;
    if (c.texture && !same) {
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    const int w = picture->width(), h = picture->height();
    if (!c.texture) c.texture = MakeTexture(renderer_, w, h);
    if (!c.texture) return nullptr;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const auto& px = picture->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color col = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            // Row y lands in row h - 1 - y: with h = 4, source row 0 is written to row 3, the
            // bottom one.
            std::uint8_t* o = &rgba[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            o[0] = Byte(col.r);
            o[1] = Byte(col.g);
            o[2] = Byte(col.b);
            o[3] = Byte(col.a);
        }
    SDL_UpdateTexture(c.texture, nullptr, rgba.data(), w * 4);
    // An opaque picture (the backdrop) needs no blending, which the software renderer skips.
    bool opaque = true;
    // Starts at byte 3, the first alpha, and stops at the first pixel that is not fully opaque.
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    // Decided again on each upload, because a new version of the picture may gain or lose
    // transparency.
    SDL_SetTextureBlendMode(c.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    c.source = picture;
    c.version = picture->version();
    ++uploads_;
    return c.texture;
}

SDL_Texture* SdlRenderer::GlyphTexture(int page) {
    if (!fonts_ || page < 0 || page >= fonts_->PageCount()) return nullptr;
    const AtlasPage& atlas = fonts_->Page(page);
    Cached& c = glyphs_[page];
    if (c.texture && c.version == atlas.version) return c.texture;
    if (!c.texture) c.texture = MakeTexture(renderer_, atlas.width, atlas.height);
    if (!c.texture) return nullptr;
    // Glyph texels are white with the coverage in alpha, so the vertex colour alone tints the text
    // and one page serves every colour.
    std::vector<std::uint8_t> rgba(atlas.alpha.size() * 4, 255);
    for (std::size_t i = 0; i < atlas.alpha.size(); ++i) rgba[i * 4 + 3] = atlas.alpha[i];
    SDL_UpdateTexture(c.texture, nullptr, rgba.data(), atlas.width * 4);
    c.version = atlas.version;
    ++uploads_;
    return c.texture;
}

}  // namespace Sdl
