// SdlRenderer: draws a frame's draw list with an SDL_Renderer (accelerated in the window, the
// software renderer for screenshots): clears to the first camera's background, then submits
// the SceneDrawer's batch, one SDL_RenderGeometry call per run of one texture. The small
// pictures, the glyph pages and the white that plain shapes sample share one atlas texture, so
// a whole frame is a few calls; a picture too large for it (the backdrop) has a texture of its
// own. Textures are uploaded again only when what they hold changes.
//
// In a window it keeps the picture between frames (in a target texture, or in the software
// renderer's own surface, which lasts) and redraws only where the frame changed: each drawn
// thing is known by a hash of its triangles and textures, and the rectangles of the things
// added, removed, changed or put in another order (old place and new) are redrawn with the
// whole list clipped to them. A frame in which nothing changed draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/sdl/Atlas.h"
#include "platform/sdl/Batch.h"
#include "platform/sdl/SceneDrawer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Brimly::Sdl {

class FontLibrary;

class SdlRenderer {
  public:
    // `renderer` and `fonts` (may be nullptr: no text) stay owned by the caller and must outlive
    // this object.
    SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Builds the current engine's draw list and draws it whole (no present). Returns the draw
    // calls.
    int DrawFrame();
    // Draws a list already built.
    int Draw(const DrawList& list);

    // Brings the kept picture up to date with the current engine's frame (or `list`), redrawing
    // only the rectangles that changed. Answers false when nothing changed: nothing was drawn.
    bool Update();
    bool Update(const DrawList& list);
    // Puts the kept picture on the renderer's output (a copy from the target texture where
    // there is one); the caller presents.
    void Show();
    // The kept picture is the renderer's output itself (the software renderer's surface, or a
    // back buffer that is never swapped).
    bool keepsOutput() const { return keep_ == Keep::Output; }
    // The caller shows the output without losing it (it copies the back buffer's redrawn
    // rectangles to the window instead of swapping): the picture is kept there.
    void KeepOutput();
    // The next Update redraws everything (the output was lost or resized).
    void Invalidate() { whole_ = true; }
    // The renderer lost what its target textures held (a device reset): the scaled copies are
    // made again and everything is redrawn.
    void TargetsLost();

    struct Area {
        int x = 0, y = 0, w = 0, h = 0;  // target pixels, origin at the top left
        long long pixels() const { return static_cast<long long>(w) * h; }
    };
    // What the last Update redrew (the whole target when it redrew everything).
    const std::vector<Area>& redrawn() const { return redrawn_; }

    // Geometry calls of the last frame (the clear not counted).
    int drawCalls() const { return drawCalls_; }
    // Texture uploads so far (pictures and glyph pages).
    int uploads() const { return uploads_; }
    const Batch& batch() const { return batch_; }
    SceneDrawer& drawer() { return drawer_; }
    // What SDL says the renderer is, asked once here: its name ("opengl", "software"...), and
    // whether it is the software one, which draws into pixels that last.
    struct Kind {
        std::string name;
        bool software = false;
        bool targets = false;  // it draws into target textures
    };
    const Kind& kind() const { return kind_; }

  private:
    // One drawn thing of a frame: what it looks like and where.
    struct Drawn {
        std::uint64_t hash = 0;
        Area box;
        int firstIndex = 0, endIndex = 0;  // its triangles in the batch
    };
    SDL_Texture* Texture(const TextureKey& key);
    std::uint64_t TextureId(const TextureKey& key);
    void Describe(std::vector<Drawn>& out, int width, int height);
    void Changes(std::vector<Area>& out);
    void DrawWhole();
    bool Covered(const Area& area) const;
    void DrawClipped(const Area& area);
    void Submit(const Area* area);
    void FindPlainPictures(const std::vector<Area>* areas);
    bool PlainAt(int from, int to, const std::shared_ptr<const Texture2D>& picture,
                 const TextureKey& key);
    void FindCopies(int from, int to, const std::shared_ptr<const Texture2D>& picture,
                    const TextureKey& key);
    SDL_Texture* Part(const std::shared_ptr<const Texture2D>& picture, const TextureKey& key,
                      const Area& src, const Area& dst);
    SDL_Texture* Scaled(const std::shared_ptr<const Texture2D>& picture, const TextureKey& key,
                        int from, int to, const Area& dst);
    template <class Paint>
    SDL_Texture* KeptCopy(std::uint64_t id, int w, int h, Paint&& paint);
    bool KeepTarget(int w, int h);
    SDL_Texture* PictureTexture(const std::shared_ptr<const Texture2D>& picture);
    SDL_Texture* GlyphTexture(int page);
    // Moves the runs drawn this frame (those reaching into `areas`; all when none) onto the atlas.
    void GatherAtlas(const std::vector<Area>* areas);
    SDL_Texture* AtlasTexture();

    struct Cached {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        int rowsFinal = 0;  // a glyph page's rows that the texture holds for good
    };
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    Kind kind_;
    SceneDrawer drawer_;
    Batch batch_;
    DrawList list_;
    std::unordered_map<const Texture2D*, Cached> pictures_;
    std::unordered_map<int, Cached> glyphs_;
    Atlas atlas_;
    SDL_Texture* atlasTexture_ = nullptr;
    int atlasHeight_ = 0;
    std::vector<char> keepOwn_;
    // A picture's identity for the hashes: a new picture at a freed one's address is another.
    struct Identity {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t serial = 0;
    };
    std::unordered_map<const Texture2D*, Identity> identities_;
    std::uint64_t serials_ = 0;
    // The kept picture.
    enum class Keep { Nothing, Output, Target };
    Keep keep_ = Keep::Nothing;
    SDL_Texture* target_ = nullptr;
    int width_ = 0, height_ = 0;
    Color background_;
    bool whole_ = true;
    std::vector<Drawn> last_, now_;
    std::vector<Area> redrawn_;
    std::vector<std::pair<std::uint64_t, int>> sorted_;
    std::vector<char> matched_;
    std::vector<int> clippedIndices_;
    std::vector<Run> clippedRuns_;
    // A run of one texture (indices in clippedIndices_), or a copy of a scaled picture.
    struct Op {
        TextureKey key;
        int first = 0, count = 0;
        SDL_Texture* copy = nullptr;
        Area dst;
        std::uint8_t tint[4] = {255, 255, 255, 255};
    };
    std::vector<Op> ops_;
    // Plain picture rectangles of this frame (batch indices from, to) and their scaled copies.
    struct Plain {
        int from = 0, to = 0;
        Area dst;
        SDL_Texture* texture = nullptr;
    };
    std::vector<Plain> plains_;
    // The software renderer sets up and samples a textured triangle a pixel at a time, so a
    // picture on an axis-aligned rectangle (the four triangles round its centre Batch::Quad
    // makes, from batch index `from`) is drawn as a copy of the picture scaled once to its
    // size, tinted by its colour.
    static constexpr int kCopyIndices = 12;
    static constexpr float kCopyShare = 0.01f;  // of the screen, at least
    struct Copy {
        int from = 0;
        int count = kCopyIndices;  // indices: one fan, or the tiles of a large quad
        Area dst;
        SDL_Texture* texture = nullptr;
        std::uint8_t tint[4] = {255, 255, 255, 255};
        std::uint64_t picture = 0;  // what it copies: the picture's part and the size
    };
    std::vector<Copy> copies_;
    float screenPixels_ = 0.0f;  // of the frame being drawn
    float screenWidth_ = 0.0f, screenHeight_ = 0.0f;
    std::vector<Vertex> scratch_;
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::uint64_t, ScaledCopy> scaled_;
    std::unordered_set<SDL_Texture*> opaque_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
    int uploads_ = 0;
    // Redrawn rectangles of the software renderer's output kept by what they show, once the
    // same picture came back (an endless pulse under still pieces: each of its frames again):
    // such a frame is then one copy instead of the pieces blended again.
    std::uint64_t AreaKey(const Area& area) const;
    bool DrawKept(const Area& area, std::uint64_t key);
    void KeepArea(const Area& area, std::uint64_t key);
    struct KeptArea {
        SDL_Texture* texture = nullptr;  // nullptr: seen once, not kept yet
        std::uint64_t used = 0;
        long long pixels = 0;
    };
    std::unordered_map<std::uint64_t, KeptArea> keptAreas_;
    long long keptPixels_ = 0;
};

}  // namespace Brimly::Sdl
