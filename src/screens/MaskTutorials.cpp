// The tutorial backdrop's two looks and the hole's opening animation.
#include "screens/MaskTutorials.h"

#include "common/Events.h"
#include "common/Server.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {
// Swaps two backdrop objects and dispatches true for the plain look or false for the hole, then
// regrows the hole from nothing and places it above the given transform.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void MaskTutorials::ShowBG(TutorialBGType tutorialBGType, const Transform* parent) {
    if (tutorialBGType != TutorialBGType::Hole) {
        Show(objDefaultBG, true);
        Show(objHoleBG, false);
        Game::Common::Server::Get<OnOpacityMaskChanged>()->Dispatch(true);
        return;
    }
    Show(objDefaultBG, false);
    Show(objHoleBG, true);
    Game::Common::Server::Get<OnOpacityMaskChanged>()->Dispatch(false);
    if (!objHole) return;
    Transform* hole = objHole->transform();
    // Without this reset, a repeat showing would start at the size the last tween left and not
    // visibly grow.
    hole->localScale(Vector3::zero());
    TweenEngine::Instance().Scale(hole, kHoleScale, kHoleSeconds);
    if (!parent) return;
    const Vector3 at = parent->position();
    // A parent at y 1.0 with size 0.4 puts the hole at y 1.4.
    hole->position(Vector3(at.x, at.y + size, 0.0f));
    // On a canvas the hole stays in its canvas's plane.
    if (objHole->rectTransform()) {
        // Read after the world-space write, so x and y keep that placement.
        Vector3 local = hole->localPosition();
        local.z = 0.0f;
        hole->localPosition(local);
    }
}
