// SceneDrawer: turns a frame's draw list into a Batch of triangles: glass tubes, the liquid in
// them with its level surface and foam, corks, particles, lines (a poured stream), sprites and
// every UI graphic (images simple, sliced, tiled and filled; text through the font library). Pure
// C++, so the picture's geometry is built, measured and tested without SDL; SdlRenderer submits the
// batch. A thing drawn from the same inputs as in the last frame is a copy of what it drew then,
// so a frame in which one small thing moves makes only that thing's triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/sdl/Batch.h"

class Graphic;
class Image;
class Text;
class Texture2D;

namespace Brimly::Sdl {

class FontLibrary;

class SceneDrawer {
  public:
    // Text is drawn only with a font library (may be nullptr).
    explicit SceneDrawer(FontLibrary* fonts) : fonts_(fonts) {}

    // Rebuilds `batch` for `list`, drawn on a target of the list's screen size. The colour to
    // clear with is clearColor().
    void Build(const DrawList& list, Batch& batch);
    Color clearColor() const { return clear_; }
    // The pictures the batch samples, alive until the next Build.
    const std::vector<std::shared_ptr<const Texture2D>>& pictures() const { return pictures_; }
    // Upright glass as a picture drawn once (the default), or always as its shapes.
    void pictureGlass(bool on) { pictureGlass_ = on; }
    // The glass pictures are made as SDL's software renderer draws (the default) or as a GPU does.
    void softwareRaster(bool on) {
        if (on != softwareRaster_) {
            glass_.clear();
            fragments_.clear();  // every shape is laid on other pixels
        }
        softwareRaster_ = on;
    }

    // Things whose inputs did not change since the last Build are copied from it (the default),
    // or always made afresh.
    void copyUnchanged(bool on) {
        if (!on) fragments_.clear();
        copyUnchanged_ = on;
    }
    // Drawn things copied from an earlier frame by the last Build (their inputs unchanged), and
    // drawn afresh.
    int copiedItems() const { return copied_; }
    int drawnItems() const { return drawn_; }

  private:
    // A drawn thing's triangles as last made, with everything they were made from (`key`): one
    // made again from the same inputs is a copy of them.
    struct Fragment {
        std::vector<std::uint32_t> key;
        std::vector<Vertex> vertices;
        std::vector<int> indices;   // from its first vertex
        std::vector<UseMark> uses;  // from its first index
        std::vector<std::shared_ptr<const Texture2D>> pictures;
        ItemMemo memo;
        std::uint64_t seen = 0;
    };
    // The inputs of a drawn thing into key_; false for one that changes as it lives (particles,
    // a stream), which is always made afresh.
    bool KeyOf(const WorldDrawItem& item);
    bool KeyOf(const Graphic& graphic);
    // Draws one thing through its fragment: copied when its key is unchanged, else made and kept.
    template <typename Draw>
    void Drawn(const void* thing, bool keyed, Draw&& draw);
    void DrawItem(const WorldDrawItem& item, const CameraDrawList& view);
    void DrawTube(const WorldDrawItem& item);
    void GlassShapes(const WorldDrawItem& item, const Affine2D& m);
    void DrawBox(const WorldDrawItem& item, bool rounded);
    void DrawLiquid(const WorldDrawItem& item);
    void DrawParticles(const WorldDrawItem& item);
    void DrawLine(const WorldDrawItem& item);
    void DrawLineSymbols(int symbol, const std::vector<Vector2>& at, Color color, float px);
    // The symbols of a liquid's layers, each in the middle of its band and upright in the world.
    void DrawLayerSymbols(const WorldDrawItem& item);
    // Symbol `id` centred at `centre` (target pixels), `radius` pixels from centre to the unit
    // box's edge, its up along `up` (a unit vector in target pixels).
    void DrawSymbol(int id, Vector2 centre, Vector2 up, float radius, Color ink);
    void DrawSprite(const WorldDrawItem& item);
    void DrawGraphic(const Graphic& graphic);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);

    // Local points through an item's mapping, flipped to the target's top-left origin.
    Vector2 Target(Vector2 screen) const { return {screen.x, height_ - screen.y}; }
    void Map(const Affine2D& m, std::vector<Vector2>& points) const;
    void Fill(const Affine2D& m, std::vector<Vector2> local, Color color);
    void Picture(const std::shared_ptr<const Texture2D>& texture);

    FontLibrary* fonts_;
    Batch* batch_ = nullptr;
    float height_ = 0.0f;
    float width_ = 0.0f;
    Color clear_ = Color::black();
    std::vector<std::shared_ptr<const Texture2D>> pictures_;
    // Upright glass drawn once into a picture, by its size, scale, colour and where it falls
    // between pixels (to half a pixel), kept while in use.
    struct Glass {
        std::shared_ptr<const Texture2D> picture;
        int x = 0, y = 0;  // its top left from the pixel its origin falls in
        std::uint64_t used = 0;
    };
    std::unordered_map<std::uint64_t, Glass> glass_;
    std::uint64_t frame_ = 0;
    Batch scratch_;
    std::unordered_map<const void*, Fragment> fragments_;
    std::vector<std::uint32_t> key_;
    std::vector<std::shared_ptr<const Texture2D>>* picked_ = nullptr;  // the pictures of a fragment
    int copied_ = 0, drawn_ = 0;
    bool pictureGlass_ = true;
    bool softwareRaster_ = true;
    bool copyUnchanged_ = true;
};

}  // namespace Brimly::Sdl
