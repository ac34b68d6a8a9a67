// Camera registry and the screen / viewport / world conversions.
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Transform.h"

namespace {

// Keeps the current engine's enabled cameras in a list and converts points between screen pixels,
// viewport fractions and world space. OnEnable and OnDisable maintain the list that main and
// allCameras read. Conversions between screen and world go by way of viewport space, where
// pixelRect supplies the pixel side and HalfExtents with the transform's position and rotation the
// world side. Nothing is cached, so a changed screen size or lens setting counts from the next
// call.
struct Cameras : Engine::Subsystem {
    std::vector<Camera*> items;
};

Cameras& Registry() {
    return Engine::Current().GetSubsystem<Cameras>();
}

}  // namespace

void Camera::OnEnable() {
    auto& items = Registry().items;
    // Inserting by instance ID puts a camera that was disabled and enabled again back in its old
    // place rather than at the end.
    auto at = std::lower_bound(items.begin(), items.end(), this, [](Camera* a, Camera* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    items.insert(at, this);
}

void Camera::OnDisable() {
    auto& items = Registry().items;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry().items;
}

Camera* Camera::main() {
    for (Camera* c : Registry().items) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = float(Screen::width());
    const float h = float(Screen::height());
    // The edges are clamped, not the width, so only the visible part remains: a rectangle from
    // -0.5 to 0.5 on a screen 800 pixels wide gives x 0 and width 400.
    const float x0 = Mathf::Clamp01(rect_.xMin()), x1 = Mathf::Clamp01(rect_.xMax());
    const float y0 = Mathf::Clamp01(rect_.yMin()), y1 = Mathf::Clamp01(rect_.yMax());
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const {
    return int(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return int(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

// The perspective height grows in proportion to z: 60 degrees at z = 10 gives tan(30°) * 10, about
// 5.77. The orthographic one ignores z.
Vector2 Camera::HalfExtents(float z) const {
    const float halfH =
        orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * z;
    return Vector2(halfH * aspect(), halfH);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    const Rect r = pixelRect();
    // An empty viewport would divide by zero, so its centre is the answer on that axis.
    const float vx = r.width > 0.0f ? (p.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (p.y - r.y) / r.height : 0.5f;
    return Vector3(vx, vy, p.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector2 half = HalfExtents(v.z);
    // Fractions 0..1 become -1..1 around the view's centre, so v.x = 0.75 lies half of half.x to
    // the right.
    const Vector3 local((2.0f * v.x - 1.0f) * half.x, (2.0f * v.y - 1.0f) * half.y, v.z);
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    const Transform* t = transform();
    const Vector3 local = t->rotation().Inverse() * (p - t->position());
    // In the camera's own plane the perspective extents shrink to zero and the division below has
    // no usable result.
    if (!orthographic_ && std::fabs(local.z) < 1e-12f) return Vector3(0.5f, 0.5f, 0.0f);
    const Vector2 half = HalfExtents(local.z);
    return Vector3(local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, near_));
    if (orthographic_) return Ray(onNear, transform()->forward());
    // Through the pixel at unit depth, so a zero near plane still gives a direction.
    const Vector2 half = HalfExtents(1.0f);
    const Vector3 local((2.0f * v.x - 1.0f) * half.x, (2.0f * v.y - 1.0f) * half.y, 1.0f);
    return Ray(onNear, transform()->rotation() * local);
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}
