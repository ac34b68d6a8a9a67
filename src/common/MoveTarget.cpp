// Click-to-place: a ray from the main camera through the mouse, on the frame of the press.
#include "common/MoveTarget.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"

void MoveTarget::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, Physics::Infinity,
                         hitLayers))
        transform()->position(hit.point);
}
