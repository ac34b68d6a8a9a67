// SdlRenderer: draws a frame's draw list with an SDL_Renderer (accelerated in the window, the
// software renderer for screenshots): clears to the first camera's background, then submits
// the SceneDrawer's batch, one SDL_RenderGeometry call per run of one texture. Pictures and
// glyph pages become SDL textures, uploaded again only when their version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/render/DrawList.h"
#include "platform/sdl/Batch.h"
#include "platform/sdl/SceneDrawer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Sdl {

class FontLibrary;

class SdlRenderer {
  public:
    // `renderer` and `fonts` (may be nullptr: no text) stay owned by the caller and must outlive
    // this object.
    SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Builds the current engine's draw list and draws it (no present). Returns the draw calls.
    int DrawFrame();
    // Draws a list already built.
    int Draw(const DrawList& list);

    // Geometry calls of the last frame (the clear not counted).
    int drawCalls() const { return drawCalls_; }
    // Texture uploads so far (pictures and glyph pages).
    int uploads() const { return uploads_; }
    const Batch& batch() const { return batch_; }

  private:
    SDL_Texture* Texture(const TextureKey& key);
    SDL_Texture* PictureTexture(const std::shared_ptr<const Texture2D>& picture);
    SDL_Texture* GlyphTexture(int page);

    struct Cached {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    SceneDrawer drawer_;
    Batch batch_;
    DrawList list_;
    std::unordered_map<const Texture2D*, Cached> pictures_;
    std::unordered_map<int, Cached> glyphs_;
    int drawCalls_ = 0;
    int uploads_ = 0;
};

}  // namespace Sdl
