// Canvas: the root of a UI hierarchy and how it meets the screen.
//
// A root canvas in a screen-space mode covers its screen area: the whole screen for
// ScreenSpaceOverlay, the camera's pixel rectangle for ScreenSpaceCamera with a camera (the
// whole screen without one). The engine drives its RectTransform before the UI dispatch and
// before drawing (UpdateLayout): size = area / scale, scale = the CanvasScaler's scale (1
// without one), pivot in the middle, placed on the area's centre in screen pixels. So the
// world space of a screen-space canvas is screen pixels, and RectTransform::GetWorldCorners of
// any element below it gives its corners on the screen.
//
// Drawing order: overlay canvases above camera canvases, then by sortingOrder (higher on
// top), then by the order they were enabled (ComponentRegistry<Canvas>); inside a canvas, later
// siblings and children draw above. A canvas below another one belongs to it unless it sets
// overrideSorting, when it sorts by its own order. World-space canvases are drawn by the backend in
// the world and take no pointer events.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class Camera;
class Graphic;

class Canvas : public Component {
  public:
    using Registries = ComponentRegistries<Canvas>;

    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode() const { return renderMode_; }
    void renderMode(RenderMode m) { renderMode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas sorts by its own order only when this is set.
    bool overrideSorting() const { return overrideSorting_; }
    void overrideSorting(bool v) { overrideSorting_ = v; }
    Camera* worldCamera() const;
    void worldCamera(Camera* c);
    // Distance of a camera canvas in front of its camera (for the backend's depth).
    float planeDistance() const { return planeDistance_; }
    void planeDistance(float d) { planeDistance_ = d; }

    // No enabled canvas above it.
    bool isRootCanvas() const;
    // The root canvas of this one (itself when it is a root).
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (the root's, for a nested canvas).
    float scaleFactor() const;
    // The screen area a screen-space root covers, in pixels.
    Rect screenArea() const;

    // Fits a screen-space root's RectTransform to its area (nothing for the others).
    void UpdateLayout();
    // UpdateLayout on every active root canvas of the current engine.
    static void UpdateAllLayouts();

    // A graphic in the screen's drawing order.
    struct DrawItem {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;  // of the canvas it sorts with
        int depth = 0;         // its place inside that canvas (higher draws later)
    };
    // Every enabled graphic on an active object of the screen-space canvases, bottom first,
    // after fitting the roots: what the backend draws, in this order, and what pointers hit.
    static std::vector<DrawItem> DrawOrder();

    void Awake() override;
    void OnEnable() override;

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
};
