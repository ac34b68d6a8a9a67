// DrawList: everything a backend draws in one frame, as data, made by one call. For each
// enabled camera (lowest depth first), the enabled renderers on active objects of the layers it
// sees, bottom first, each with the mapping from its local units to screen pixels and its
// colour; then the screen-space canvases' graphics in their drawing order. Built from the
// engine's lists of live renderers and canvases: no search of the scene.
//
// Screen pixels have the origin at the bottom left, as everywhere in the engine.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/ui/Canvas.h"

class Camera;
class Renderer;
class SpriteRenderer;
class MeshRenderer;
class LiquidRenderer;
class ParticleSystemRenderer;
class LineRenderer;
class Transform;

// x' = origin + x * p.x + y * p.y: a transform's plane part (z is dropped).
struct Affine2D {
    Vector2 origin;
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};

    Vector2 Apply(Vector2 p) const { return origin + x * p.x + y * p.y; }
    Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }
    // First this, then `outer`.
    Affine2D Then(const Affine2D& outer) const {
        return {outer.Apply(origin), outer.ApplyVector(x), outer.ApplyVector(y)};
    }
    // Signed area scale: negative when the mapping mirrors.
    float Determinant() const { return x.x * y.y - x.y * y.x; }
};

struct WorldDrawItem {
    enum class Kind { Sprite, Mesh, Liquid, Particles, Line };
    Kind kind = Kind::Mesh;
    const Renderer* renderer = nullptr;
    // The renderer's local units to screen pixels through this camera. Particles and lines live
    // in world space: theirs maps world units.
    Affine2D toScreen;
    // The material's colour (white without one), times a sprite renderer's own colour.
    Color color = Color::white();
    int sortingLayer = 0;
    int sortingOrder = 0;

    // The renderer as its kind; nullptr for another kind.
    const SpriteRenderer* sprite() const;
    const MeshRenderer* mesh() const;
    const LiquidRenderer* liquid() const;
    const ParticleSystemRenderer* particles() const;
    const LineRenderer* line() const;
};

struct CameraDrawList {
    const Camera* camera = nullptr;
    Rect pixelRect;  // the viewport in screen pixels
    Color background;
    Affine2D worldToScreen;  // for an orthographic camera; perspective ones map at their plane
    std::vector<WorldDrawItem> items;
};

struct DrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<CameraDrawList> cameras;
    // The screen-space canvases' graphics, bottom first, drawn over every camera.
    std::vector<Canvas::DrawItem> canvas;

    // The current engine's frame as it stands. Reuses `out`'s storage.
    static void Build(DrawList& out);
    static DrawList Build();
};

// The local-to-world plane mapping of a transform.
Affine2D WorldAffine(const Transform& t);
