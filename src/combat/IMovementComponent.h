// IMovementComponent: moving an actor directly each frame or with tweens.
#pragma once

#include "platform/engine/base/Action.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"

namespace Game::Combat {

// Offers two ways to move an actor. MoveTo and MoveDirection advance one step per call, so the
// caller repeats them every frame, while the tween variants are called once and return the Tween
// that carries the move on. StopMove ends a tweened move early.
class IMovementComponent {
  public:
    virtual ~IMovementComponent() = default;
    virtual void OnMoveTargetReached(Action<> handler) = 0;
    virtual Action<> OnMoveTargetReached() const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool IsMoving() const = 0;
    virtual Vector3 CurrentDirection() const = 0;
    virtual void MoveTo(Vector3 position) = 0;
    virtual void MoveDirection(Vector3 direction) = 0;
    virtual Tween MoveTweening(Vector3 position, float duration, Action<> onComplete,
                               bool checkingObstacle, Ease easeType) = 0;
    // MovementComponent divides the distance by `duration`, so 10 units with a value of 5 take 2
    // seconds.
    virtual Tween MoveTweeningBaseSpeed(Vector3 position, float duration, Action<> onComplete,
                                        bool checkingObstacle, Ease easeType) = 0;
    virtual Tween MoveTweeningBaseSpeed_X(float xPosition, float speed, Action<> onComplete,
                                          bool checkingObstacle, Ease easeType) = 0;
    virtual void StopMove() = 0;
    virtual void Lock(bool isLocked) = 0;
    virtual bool Moving() const = 0;
};

}  // namespace Game::Combat
