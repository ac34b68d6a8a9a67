// MovementComponent: per-frame steps read the engine's frame time; tweened moves go through the
// TweenEngine and belong to the actor's transform.
#include "combat/MovementComponent.h"

#include <cmath>
#include <stdexcept>

#include "common/Vector3Extension.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Game::Combat {

namespace {

// Changes the transform's position either by one step per call, scaled by the frame time and
// `speed`, or by handing the whole move to a tween. Both ways set isMoving, but only the steps
// check the lock and update the current direction. The speed-based tweens first turn distance into
// a duration, and StopMove drops the latest tween. This constant is the tolerance under which a
// direction counts as zero or a point as reached.
constexpr double kNearlyZero = 0.0001;

float DurationAtSpeed(float distance, float speed) {
    // The negated test also rejects NaN, which `speed <= 0` would let through.
    if (!(speed > 0.0f)) throw std::invalid_argument("MovementComponent: speed must be above 0");
    return distance / speed;
}

}  // namespace

void MovementComponent::MoveDirection(Vector3 direction) {
    // Returning here leaves currentDirection as it was, so the last heading survives a released
    // input.
    if (isLocked || Vector3Extension::Compare(direction, Vector3::zero(), kNearlyZero)) return;
    isMoving = true;
    const Vector3 planar{direction.x, direction.y, 0.0f};
    currentDirection = planar.normalized();
    Transform* t = transform();
    _lastPostion = t->position();
    // The step uses the unnormalised vector, so length scales the pace: at speed 10 and a frame of
    // 0.02, (2, 0) moves 0.4 units and (1, 0) moves 0.2.
    t->position(t->position() + t->TransformDirection(planar * (Time::deltaTime() * speed)));
}

void MovementComponent::MoveTo(Vector3 position) {
    Transform* t = transform();
    const Vector3 from = t->position();
    if (isLocked || Vector3Extension::Compare(from, position, kNearlyZero)) return;
    isMoving = true;
    _lastPostion = from;
    // MoveTowards stops at the goal: with 0.1 left and a step of 0.2 it lands exactly on
    // `position`, and the next call returns early above.
    const Vector3 to = Vector3::MoveTowards(from, position, Time::deltaTime() * speed);
    currentDirection = (to - from).normalized();
    t->position(to);
}

Tween MovementComponent::MoveTweening(Vector3 position, float duration, Action<> onComplete,
                                      bool /*checkingObstacle*/, Ease easeType) {
    isMoving = true;
    tween = TweenEngine::Instance()
                .Move(transform(), position, duration)
                .SetEase(easeType)
                .OnComplete(std::move(onComplete));
    return tween;
}

Tween MovementComponent::MoveTweeningBaseSpeed(Vector3 position, float duration,
                                               Action<> onComplete, bool checkingObstacle,
                                               Ease easeType) {
    const float distance = Vector3::Distance(transform()->position(), position);
    // The duration is worked out before MoveTweening runs, so a rejected speed throws with
    // isMoving and the remembered tween untouched.
    return MoveTweening(position, DurationAtSpeed(distance, duration), std::move(onComplete),
                        checkingObstacle, easeType);
}

Tween MovementComponent::MoveTweeningBaseSpeed_X(float xPosition, float speed, Action<> onComplete,
                                                 bool /*checkingObstacle*/, Ease easeType) {
    const float distance = std::fabs(xPosition - transform()->position().x);
    isMoving = true;
    tween = TweenEngine::Instance()
                .MoveX(transform(), xPosition, DurationAtSpeed(distance, speed))
                .SetEase(easeType)
                .OnComplete(std::move(onComplete));
    return tween;
}

void MovementComponent::StopMove() {
    isMoving = false;
    tween.Kill(false);
    // Moving() compares the handle with an empty Tween, so this reset is what makes it answer
    // false.
    tween = Tween();
}

}  // namespace Game::Combat
