// SpineAnimComponent: relaying the animator's completions and events to the listeners with the
// actor, and flipping the character.
#include "combat/SpineAnimComponent.h"

#include <cmath>

#include "platform/engine/scene/Transform.h"

namespace Game::Combat {

// Plays animations on track 0 of the animator and passes its notifications on with the actor
// added. StartComponent subscribes, and both DestroyComponent and this destructor unsubscribe,
// because the registered listeners point at this object and must not outlive it. SetAnimation
// raises the start notification itself rather than subscribing for it.
SpineAnimComponent::~SpineAnimComponent() {
    RemoveAnim();
}

IAnimComponent::Entry SpineAnimComponent::SetAnimation(const std::string& animationName,
                                                       bool isLoop) {
    Entry entry = _anim->SetAnimation(0, animationName, isLoop);
    onStart(_actor(), entry);
    return entry;
}

void SpineAnimComponent::ListenAnim() {
    _anim->AddCompleteListener(Action<Entry>(this, &SpineAnimComponent::HandleComplete));
    _anim->AddEventListener(
        Action<Entry, const SkeletonEvent&>(this, &SpineAnimComponent::HandleEvent));
}

void SpineAnimComponent::RemoveAnim() {
    // An animator already gone has nothing left to remove.
    if (!_anim) return;
    // Must name the same object and method as in ListenAnim, so that the listener added there is
    // the one removed.
    _anim->RemoveCompleteListener(Action<Entry>(this, &SpineAnimComponent::HandleComplete));
    _anim->RemoveEventListener(
        Action<Entry, const SkeletonEvent&>(this, &SpineAnimComponent::HandleEvent));
}

void SpineAnimComponent::HandleComplete(Entry entry) {
    onComplete(_actor(), std::move(entry));
}

void SpineAnimComponent::HandleEvent(Entry entry, const SkeletonEvent& e) {
    onEvent(_actor(), std::move(entry), e);
}

// A negative direction gives a positive x scale and a positive one a negative scale. Using the
// absolute value keeps the size and makes repeated calls harmless: 0.8 with direction 5 becomes
// -0.8 and stays there.
void SpineAnimComponent::FlipX(float directionX) {
    Transform* t = transform();
    Vector3 scale = t->localScale();
    if (directionX < 0.0f) {
        scale.x = std::fabs(scale.x);
    } else if (directionX > 0.0f) {
        scale.x = -std::fabs(scale.x);
    } else {
        return;
    }
    t->localScale(scale);
}

// The animator must be set by now, since ListenAnim uses it without a check.
void SpineAnimComponent::StartComponent(IActor* /*actor*/) {
    ListenAnim();
}

void SpineAnimComponent::DestroyComponent(IActor* /*actor*/) {
    RemoveAnim();
}

}  // namespace Game::Combat
