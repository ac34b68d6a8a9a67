// MovementComponent: direct moves called once per frame (by direction or towards a point) and
// tweened moves of the actor's position.
#pragma once

#include <utility>

#include "combat/BaseComponent.h"
#include "combat/IMovementComponent.h"

namespace Game::Combat {

class MovementComponent : public BaseComponent, public IMovementComponent {
  public:
    void OnMoveTargetReached(Action<> handler) override {
        onMoveTargetReached = std::move(handler);
    }
    Action<> OnMoveTargetReached() const override { return onMoveTargetReached; }
    bool IsLocked() const override { return isLocked; }
    // Set by every move; only StopMove clears it.
    bool IsMoving() const override { return isMoving; }
    Vector3 CurrentDirection() const override { return currentDirection; }
    // One frame's step towards `position`, never past it; nothing when locked or arrived.
    void MoveTo(Vector3 position) override;
    // One frame's step along (x, y) of `direction`, in the object's own axes; nothing when
    // locked or when the direction is practically zero.
    void MoveDirection(Vector3 direction) override;
    // Tweened moves ignore the lock; `checkingObstacle` is not used.
    Tween MoveTweening(Vector3 position, float duration, Action<> onComplete, bool checkingObstacle,
                       Ease easeType) override;
    // `duration` is read as a speed in units per second (above 0, else std::invalid_argument).
    Tween MoveTweeningBaseSpeed(Vector3 position, float duration, Action<> onComplete,
                                bool checkingObstacle, Ease easeType) override;
    Tween MoveTweeningBaseSpeed_X(float xPosition, float speed, Action<> onComplete,
                                  bool checkingObstacle, Ease easeType) override;
    // Kills the running tween without completing it.
    void StopMove() override;
    void Lock(bool value) override { isLocked = value; }
    // Whether a tween is remembered, finished or not, until StopMove.
    bool Moving() const override { return tween != Tween(); }

  private:
    bool isLocked = false;

  public:
    float speed = 10.0f;  // units per second, for the per-frame moves

  private:
    bool isMoving = false;
    Vector3 currentDirection;
    Tween tween;
    Action<> onMoveTargetReached;
    Vector3 _lastPostion;
};

}  // namespace Game::Combat
