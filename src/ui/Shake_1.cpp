// The chain of legs of Shake_1: each leg's completion starts the next, for ever or for the legs
// of a short shake.
#include "ui/Shake_1.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Game::Common {

namespace {

Vector2 Position(const Shake_1& s) {
    if (s.rect) return s.rect->anchoredPosition();
    const Vector3 p = s.body->localPosition();
    return Vector2(p.x, p.y);
}

Tween MoveTo(Shake_1& s, float target) {
    auto& tweens = TweenEngine::Instance();
    if (s.rect)
        return s.moveX ? tweens.AnchorPosX(s.rect.Get(), target, s.duration)
                       : tweens.AnchorPosY(s.rect.Get(), target, s.duration);
    return s.moveX ? tweens.LocalMoveX(s.body.Get(), target, s.duration)
                   : tweens.LocalMoveY(s.body.Get(), target, s.duration);
}

}  // namespace

Shake_1* Shake_1::Shake(GameObject* element, bool alongX, float distance, float legDuration,
                        int legs) {
    if (!element) return nullptr;
    for (Shake_1* running : element->GetComponents<Shake_1>())
        if (running->legs >= 0) running->Settle();
    auto* shake = element->AddComponent<Shake_1>();
    if (auto* r = element->GetComponent<RectTransform>())
        shake->rect = r;
    else
        shake->body = element->transform();
    shake->moveX = alongX;
    shake->distance = distance;
    shake->duration = legDuration;
    shake->delay = 0.0f;
    shake->legs = legs;
    return shake;
}

void Shake_1::Start() {
    if (!HasElement() || legs < 0) return;
    firstPos = Position(*this);
    Leg(0.0f);
}

void Shake_1::Leg(float startDelay) {
    if (!HasElement()) return;
    if (legs > 0 && done_ == legs) {
        // The short shake's last leg: back to the start, then gone.
        leg_ = MoveTo(*this, moveX ? firstPos.x : firstPos.y);
        Ref<Shake_1> self(this);
        leg_.OnComplete([self] {
            if (self) Destroy(self.Get());
        });
        return;
    }
    ++done_;
    const float from = moveX ? firstPos.x : firstPos.y;
    const float target = increase ? from + distance : from - distance;
    leg_ = MoveTo(*this, target);
    // The element may outlive this component; the chain ends with the component.
    Ref<Shake_1> self(this);
    leg_.SetDelay(startDelay).OnComplete([self] {
        if (self) self->Leg(self->delay);
    });
    increase = !increase;
}

// Ends the shake now, its element back at the start position; the component is gone at the end
// of the frame and marked so that nothing takes it for a running shake meanwhile.
void Shake_1::Settle() {
    leg_.Kill();
    legs = -1;
    if (HasElement() && done_ > 0) {
        if (rect) {
            Vector2 p = rect->anchoredPosition();
            (moveX ? p.x : p.y) = moveX ? firstPos.x : firstPos.y;
            rect->anchoredPosition(p);
        } else {
            Vector3 p = body->localPosition();
            (moveX ? p.x : p.y) = moveX ? firstPos.x : firstPos.y;
            body->localPosition(p);
        }
    }
    Destroy(this);
}

}  // namespace Game::Common
