// SceneDrawer: turns a frame's draw list into a Batch of triangles: glass tubes, the liquid in
// them with its level surface and foam, corks, particles, lines (a poured stream), sprites and every UI graphic (images
// simple, sliced, tiled and filled; text through the font library). Pure C++, so the picture's
// geometry is built, measured and tested without SDL; SdlRenderer submits the batch.
#pragma once

#include <memory>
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

  private:
    void DrawItem(const WorldDrawItem& item, const CameraDrawList& view);
    void DrawTube(const WorldDrawItem& item);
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
    Color clear_ = Color::black();
    std::vector<std::shared_ptr<const Texture2D>> pictures_;
};

}  // namespace Brimly::Sdl
