// Camera: what the scene is seen through (projection, viewport rectangle, clear colour, culling
// layers), and the conversions between screen pixels, viewport fractions and world space that
// picking and screen adaptation need.
//
// Conventions: a camera looks along its transform's forward (+z), up is its up (+y); its scale
// is ignored. Screen positions are pixels with the origin at the bottom left of the screen;
// viewport positions are fractions of the camera's own rectangle (0..1 across it). The z of a
// screen or viewport position is a distance in world units in front of the camera.
#pragma once

#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/physics/Ray.h"
#include "platform/engine/scene/Component.h"

class Camera final : public Component {
  public:
    bool orthographic() const { return orthographic_; }
    void orthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units, for an orthographic camera.
    float orthographicSize() const { return orthographicSize_; }
    void orthographicSize(float value) { orthographicSize_ = value; }
    // Vertical, in degrees, for a perspective camera.
    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float value) { fieldOfView_ = value; }
    float nearClipPlane() const { return near_; }
    void nearClipPlane(float value) { near_ = value; }
    float farClipPlane() const { return far_; }
    void farClipPlane(float value) { far_ = value; }
    // The viewport as fractions of the screen (x, y from the bottom left, width, height).
    Rect rect() const { return rect_; }
    void rect(Rect value) { rect_ = value; }
    // Drawing order among cameras: lower depth draws first.
    float depth() const { return depth_; }
    void depth(float value) { depth_ = value; }
    Color backgroundColor() const { return backgroundColor_; }
    void backgroundColor(Color value) { backgroundColor_ = value; }
    // Layers drawn (1 << layer); every layer by default.
    int cullingMask() const { return cullingMask_; }
    void cullingMask(int value) { cullingMask_ = value; }

    // The viewport in screen pixels: rect() clipped to the screen, times the screen's size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the viewport in pixels (1 for an empty viewport).
    float aspect() const;

    // The first camera tagged "MainCamera" (oldest first) that is enabled on an active object,
    // or nullptr.
    static Camera* main();
    // Every camera enabled on an active object, oldest first.
    static const std::vector<Camera*>& allCameras();

    // A ray from the near plane through a screen pixel (z ignored). Orthographic rays run along
    // the camera's forward; perspective ones away from the camera's position.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Half extents of the view at distance z in front of the camera.
    Vector2 HalfExtents(float z) const;

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0.0f;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    int cullingMask_ = -1;
};
