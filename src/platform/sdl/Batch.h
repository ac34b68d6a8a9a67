// Batch: a frame's triangles for the SDL renderer, gathered into runs that share one texture so
// each run is one SDL_RenderGeometry call. Pure C++ (the vertex has SDL_Vertex's layout), so the
// shapes are built and tested without SDL.
//
// Positions are target pixels with the origin at the top left. Filled shapes get a feathered
// border: a band about one pixel wide whose alpha falls to 0 outside the shape's edge, which
// is what keeps diagonal edges smooth without multisampling.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/base/Math.h"

class Texture2D;

namespace Brimly::Sdl {

struct Vertex {
    float x = 0.0f, y = 0.0f;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.0f, v = 0.0f;
};

// What a run samples: nothing (plain colour), a picture of the engine, a glyph atlas page, or
// the renderer's atlas that holds all three (Atlas.h).
struct TextureKey {
    enum class Kind { None, Picture, Glyphs, Atlas };
    Kind kind = Kind::None;
    const Texture2D* picture = nullptr;
    int page = 0;
    bool operator==(const TextureKey&) const = default;
};

struct Run {
    TextureKey texture;
    int firstIndex = 0;
    int indexCount = 0;
};

// What a backend learnt of a drawn thing's triangles (their hash and extent), kept with them
// while they are copied unchanged from frame to frame, so it is not worked out again.
struct ItemMemo {
    bool known = false;
    std::uint64_t shape = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// Where one drawn thing (a renderer, a UI graphic) starts in the batch; it ends where the next
// starts. A backend compares frames by these to redraw only what changed.
struct ItemStart {
    int firstVertex = 0;
    int firstIndex = 0;
    ItemMemo* memo = nullptr;  // for triangles copied from an earlier frame, or that may be
};

// A Use call, at the number of indices the batch (or a piece of it) held then.
struct UseMark {
    TextureKey key;
    int indices = 0;
};

class Batch {
  public:
    // Width of the feathered border, in pixels.
    static constexpr float kFeather = 1.0f;

    void Clear();
    // Textured quads are cut to this rectangle (the target); an empty one cuts nothing.
    void clip(Rect r) { clip_ = r; }
    // A filled shape keeps only the corners that still turn outward once put on whole pixels,
    // where SDL's software renderer puts them (it drops the fractions), and its inside is laid on
    // those: a thin triangle that turned over there covered its neighbours' pixels a second time
    // (a speck). The outer side of its feathered border stays between pixels.
    void snapToPixels(bool on) { snap_ = on; }
    // Later triangles sample `key`; a change of key starts a new run.
    void Use(const TextureKey& key);
    // What follows belongs to the next drawn thing.
    void BeginItem(ItemMemo* memo = nullptr) {
        items_.push_back(
            {static_cast<int>(vertices_.size()), static_cast<int>(indices_.size()), memo});
    }
    // Use calls are noted in `uses` (nullptr: not noted), so the triangles drawn since can be
    // appended again later with the same runs (Append).
    void NoteUses(std::vector<UseMark>* uses) { uses_ = uses; }
    // Appends triangles as they were drawn: `vertices`, `indices` counted from the first of
    // them, and the Use calls made among them (counted from the first index), as if drawn again.
    void Append(std::span<const Vertex> vertices, std::span<const int> indices,
                std::span<const UseMark> uses);
    int AddVertex(Vector2 p, Color c, Vector2 uv = {});
    void AddTriangle(int a, int b, int c);

    // A convex polygon (either winding) with a colour per point. `outer[i]` says whether the
    // edge from point i to i + 1 is an outside edge that gets the feather (an edge shared with a
    // neighbouring shape of the same picture does not, so no seam shows); empty means all.
    void FillConvex(std::span<const Vector2> points, std::span<const Color> colors,
                    const std::vector<bool>& outer = {});
    void FillConvex(std::span<const Vector2> points, Color color);
    // A band along an open or closed polyline, `width` pixels wide, feathered on both sides.
    void Stroke(std::span<const Vector2> points, float width, Color color, bool closed);
    // A disc whose alpha falls from `color` at the centre to 0 at the rim when soft, or a solid
    // disc with a feathered rim.
    void Disc(Vector2 centre, float radius, Color color, bool soft);
    // Tiles a large quad is cut into, in pixels a side.
    static constexpr float kTile = 256.0f;
    // A textured quad: corners and texture coordinates in the same order (a fan).
    void Quad(const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color color);
    // A picture drawn texel for pixel on an upright rectangle of whole pixels inside the clip (a
    // glyph, a glass): two triangles, which SDL's software renderer copies as a rectangle,
    // exactly; a fan of Quad's otherwise.
    void UprightRect(float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1, Color color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<ItemStart>& items() const { return items_; }
    // For the atlas, which moves runs onto its texture.
    std::vector<Vertex>& mutableVertices() { return vertices_; }
    std::vector<Run>& mutableRuns() { return runs_; }

  private:
    bool SnappedCorners(std::span<const Vector2> points, float turn);
    void FillPolygon(std::span<const Vector2> points, std::span<const Color> colors,
                     const std::vector<bool>& outer, bool onPixels);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Run> runs_;
    std::vector<ItemStart> items_;
    TextureKey current_;
    std::vector<UseMark>* uses_ = nullptr;
    Rect clip_;
    bool snap_ = false;
    std::vector<Color> colors_;
    std::vector<std::size_t> keptCorners_;
    std::vector<Vector2> keptPoints_;
    std::vector<Color> keptColors_;
    std::vector<bool> keptOuter_;
};

// Convex polygon helpers for the shapes, in any 2D space.
namespace Poly {
// Points of an arc around `centre` from angle a0 to a1 (radians, counter-clockwise positive),
// `steps` + 1 points including both ends, appended to `out`.
void Arc(std::vector<Vector2>& out, Vector2 centre, float radius, float a0, float a1, int steps);
// A rectangle with corners rounded by `radius` (clamped to half the shorter side),
// counter-clockwise from the bottom left (y up).
std::vector<Vector2> RoundedRect(Rect r, float radius, int stepsPerCorner = 6);
// Keeps the part of a convex polygon on the side n . p <= d of a line, with per-edge outside
// flags carried along (the clip line's edge is not outside).
void ClipHalfPlane(std::vector<Vector2>& points, std::vector<bool>& outer, Vector2 n, float d);
}  // namespace Poly

}  // namespace Brimly::Sdl
