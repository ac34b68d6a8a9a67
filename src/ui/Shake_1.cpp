// The endless chain of legs of Shake_1: each leg's completion starts the next.
#include "ui/Shake_1.h"

#include "platform/engine/tween/TweenEngine.h"

namespace Game::Common {

void Shake_1::Start() {
    if (!rect) return;
    firstPos = rect->anchoredPosition();
    Leg(0.0f);
}

void Shake_1::Leg(float startDelay) {
    if (!rect) return;
    const float from = moveX ? firstPos.x : firstPos.y;
    const float target = increase ? from + distance : from - distance;
    auto& tweens = TweenEngine::Instance();
    leg_ = moveX ? tweens.AnchorPosX(rect.Get(), target, duration)
                 : tweens.AnchorPosY(rect.Get(), target, duration);
    // The element may outlive this component; the chain ends with the component.
    Ref<Shake_1> self(this);
    leg_.SetDelay(startDelay).OnComplete([self] {
        if (self) self->Leg(self->delay);
    });
    increase = !increase;
}

}  // namespace Game::Common
