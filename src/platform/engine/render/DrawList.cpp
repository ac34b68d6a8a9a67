// Gathering and ordering of what a frame draws, per camera, from the engine's renderer list.
#include "platform/engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/ComponentRegistry.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

// Turns the current engine's live renderers into paint-ordered lists, a list per camera. Build
// gathers the drawable renderers once, then for each camera, lowest depth first, Fill keeps those
// its culling mask accepts, sorts them and works out their mapping to screen pixels. The gathered
// candidates sit in a per-thread buffer that Fill points into, so it must not change while cameras
// are being filled. The result holds bare camera and renderer pointers and is good only while
// those objects live.
Vector2 Plane(Vector3 v) {
    return {v.x, v.y};
}

// A camera's mapping from world to screen, read off three points of the plane z = 0 (for an
// orthographic camera the same at every depth).
Affine2D CameraAffine(const Camera& camera) {
    // Three points fix the mapping: the image of the origin, and the steps one world unit makes
    // along x and y. If (0,0,0) lands at (400,300) and (1,0,0) at (460,300), x is (60,0), so a
    // point 2 units to the right lands at 520.
    Vector3 o = camera.WorldToScreenPoint(Vector3(0, 0, 0));
    Vector3 ox = camera.WorldToScreenPoint(Vector3(1, 0, 0));
    Vector3 oy = camera.WorldToScreenPoint(Vector3(0, 1, 0));
    return {Plane(o), Plane(ox - o), Plane(oy - o)};
}

bool Kind(const Renderer* r, WorldDrawItem::Kind& kind) {
    // The first match wins, so a class derived from another one tested here must come before its
    // base. With no match, kind is left untouched and Gather skips the renderer.
    if (dynamic_cast<const LiquidRenderer*>(r))
        kind = WorldDrawItem::Kind::Liquid;
    else if (dynamic_cast<const MeshRenderer*>(r))
        kind = WorldDrawItem::Kind::Mesh;
    else if (dynamic_cast<const SpriteRenderer*>(r))
        kind = WorldDrawItem::Kind::Sprite;
    else if (dynamic_cast<const ParticleSystemRenderer*>(r))
        kind = WorldDrawItem::Kind::Particles;
    else if (dynamic_cast<const LineRenderer*>(r))
        kind = WorldDrawItem::Kind::Line;
    else
        return false;
    return true;
}

// Nothing to draw: no sprite, a particle system with no particle out, a line of no length.
bool Empty(const WorldDrawItem& item) {
    // The accessors answer by kind, so both kind and renderer must be set before this call.
    if (const SpriteRenderer* s = item.sprite()) return !s->sprite();
    if (const LineRenderer* l = item.line()) return l->points().size() < 2;
    if (const ParticleSystemRenderer* p = item.particles()) {
        const ParticleSystem* system = p->system();
        return !system || system->particleCount() == 0;
    }
    // Meshes and liquids are kept whatever they contain, even a liquid with no drawn layers.
    return false;
}

// The part of an item that is the same for every camera; item.toScreen keeps its default until
// Fill sets it on a copy.
struct Candidate {
    WorldDrawItem item;
    const Transform* transform;
    int layerBit;
    float z;
};

void Gather(std::vector<Candidate>& out) {
    // Cleared before the engine check, so that without an engine the reused buffer does not bring
    // back the last frame's candidates.
    out.clear();
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    ComponentRegistry<Renderer>::Of(*e).ForEach([&](Renderer* r) {
        Candidate c;
        if (!Kind(r, c.item.kind)) return;
        c.item.renderer = r;
        if (Empty(c.item)) return;
        const Material* m = r->drawMaterial();
        c.item.color = m ? m->color() : Color::white();
        if (const SpriteRenderer* s = c.item.sprite()) c.item.color = c.item.color * s->color();
        if (const LineRenderer* l = c.item.line()) c.item.color = c.item.color * l->color();
        c.item.sortingLayer = r->sortingLayerID();
        c.item.sortingOrder = r->sortingOrder();
        c.transform = r->transform();
        // The mask keeps the shift within the 32 bits of the culling mask; layer 33 would share
        // bit 1.
        c.layerBit = 1 << (r->gameObject()->layer() & 31);
        c.z = c.transform->position().z;
        out.push_back(c);
    });
}

void Fill(CameraDrawList& view, const std::vector<Candidate>& found) {
    view.items.clear();
    const int mask = view.camera->cullingMask();
    std::vector<std::pair<const Candidate*, std::size_t>> seen;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (mask & found[i].layerBit) seen.emplace_back(&found[i], i);
    // Farther first inside one order, as a camera looking along +z sees it; then age.
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        const WorldDrawItem& x = a.first->item;
        const WorldDrawItem& y = b.first->item;
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // With equal layer and order, z 5 is painted before z 2, which then covers it. Equal z
        // compares as neither first, and the stable sort keeps the order of gathering.
        return a.first->z > b.first->z;
    });
    for (const auto& [c, index] : seen) {
        // Copied, since the same candidate gets a different mapping for another camera.
        WorldDrawItem item = c->item;
        item.toScreen =
            item.kind == WorldDrawItem::Kind::Particles || item.kind == WorldDrawItem::Kind::Line
                ? view.worldToScreen
                : WorldAffine(*c->transform).Then(view.worldToScreen);
        view.items.push_back(item);
    }
}

}  // namespace

const SpriteRenderer* WorldDrawItem::sprite() const {
    // The cast is unchecked and relies on kind matching the object's real type, as Gather ensures
    // by setting both from one renderer.
    return kind == Kind::Sprite ? static_cast<const SpriteRenderer*>(renderer) : nullptr;
}
const MeshRenderer* WorldDrawItem::mesh() const {
    return kind == Kind::Mesh ? static_cast<const MeshRenderer*>(renderer) : nullptr;
}
const LiquidRenderer* WorldDrawItem::liquid() const {
    return kind == Kind::Liquid ? static_cast<const LiquidRenderer*>(renderer) : nullptr;
}
const ParticleSystemRenderer* WorldDrawItem::particles() const {
    return kind == Kind::Particles ? static_cast<const ParticleSystemRenderer*>(renderer) : nullptr;
}

const LineRenderer* WorldDrawItem::line() const {
    return kind == Kind::Line ? static_cast<const LineRenderer*>(renderer) : nullptr;
}

Affine2D WorldAffine(const Transform& t) {
    // Subtracting the transformed origin removes the position and leaves each axis with its
    // rotation and scale. A turn out of the plane shortens an axis: 60 degrees about y halves x.
    Vector2 o = Plane(t.TransformPoint(Vector3::zero()));
    return {o, Plane(t.TransformPoint(Vector3::right())) - o,
            Plane(t.TransformPoint(Vector3::up())) - o};
}

void DrawList::Build(DrawList& out) {
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    static thread_local std::vector<Candidate> found;
    Gather(found);
    // A copy, so that sorting leaves the engine's own camera list in age order; cameras of equal
    // depth stay oldest first.
    std::vector<const Camera*> cameras(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Resized rather than cleared, so the views that remain keep the storage of their items.
    out.cameras.resize(cameras.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        CameraDrawList& view = out.cameras[i];
        view.camera = cameras[i];
        view.pixelRect = cameras[i]->pixelRect();
        view.background = cameras[i]->backgroundColor();
        view.worldToScreen = CameraAffine(*cameras[i]);
        // Needs view.camera and view.worldToScreen already set.
        Fill(view, found);
    }
    out.canvas = Canvas::DrawOrder();
}

DrawList DrawList::Build() {
    DrawList out;
    Build(out);
    return out;
}
