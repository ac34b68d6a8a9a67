// Tests of MovementComponent: per-frame moves by direction and towards a point, the lock, and
// tweened moves with their completion, speed-based lengths and stopping.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "combat/MovementComponent.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Game::Combat {
namespace {

// Calls a function from its frame step, where game code drives movement.
class Driver : public Component {
  public:
    // An empty function makes the frame do nothing, so a test can stop driving by assigning
    // nullptr.
    void Update() override {
        if (each) each();
    }
    std::function<void()> each;
};

// The tolerance absorbs the rounding that builds up when a position is the sum of many float
// steps.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

class MovementTest : public ::testing::Test {
  protected:
    MovementTest() {
        engine.maximumDeltaTime(1.0);  // some frames are long on purpose, and taken whole
        GameObject* go = GameObject::Create("mover");
        move = go->AddComponent<MovementComponent>();
        driver = go->AddComponent<Driver>();
        t = go->transform();
    }
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }

    Engine engine;
    MovementComponent* move;
    Driver* driver;
    Transform* t;
};

TEST_F(MovementTest, MoveToStepsAtSpeedAndStopsOnArrival) {
    // At speed 10 a frame of 0.1 s covers one unit, so a target three units away is reached on the
    // third frame.
    driver->each = [this] { move->MoveTo({3, 0, 0}); };
    for (float x : {1.0f, 2.0f, 3.0f}) {
        Frames(1, 0.1);
        ExpectNear(t->position(), {x, 0, 0});
        ExpectNear(move->CurrentDirection(), {1, 0, 0});
    }
    // Clears the moving flag left by the third call, so the check below shows that a call made at
    // the target does not set it again.
    move->StopMove();
    Frames(1, 0.1);  // arrived: the fourth call does nothing
    ExpectNear(t->position(), {3, 0, 0});
    EXPECT_FALSE(move->IsMoving());
}

TEST_F(MovementTest, MoveToNeverOvershoots) {
    // The target is 0.5 away and a full step would be 1, so the move must be cut short to land on
    // it. The direction is still reported at unit length, and the arriving frame still counts as
    // moving.
    driver->each = [this] { move->MoveTo({0, -0.5f, 0}); };
    Frames(1, 0.1);
    ExpectNear(t->position(), {0, -0.5f, 0});
    ExpectNear(move->CurrentDirection(), {0, -1, 0});
    EXPECT_TRUE(move->IsMoving());
}

TEST_F(MovementTest, MoveDirectionIgnoresTinyDirections) {
    // Without the threshold two frames would move the object by 0.01, far more than the comparison
    // tolerates.
    driver->each = [this] { move->MoveDirection({0.005f, 0, 0}); };
    Frames(2, 0.1);
    ExpectNear(t->position(), {0, 0, 0});
    EXPECT_FALSE(move->IsMoving());
}

TEST_F(MovementTest, MoveDirectionUsesTheUnnormalisedPlanarDirection) {
    driver->each = [this] { move->MoveDirection({2, 0, 5}); };
    Frames(1, 0.1);
    ExpectNear(t->position(), {2, 0, 0});  // 2 x 0.1 s x speed 10; z dropped
    ExpectNear(move->CurrentDirection(), {1, 0, 0});
    EXPECT_TRUE(move->IsMoving());
}

TEST_F(MovementTest, MoveDirectionFollowsTheObjectsOwnAxes) {
    // After a quarter turn about z the object's own x axis points along world y, so 1 x speed 5 x
    // 0.2 s becomes one unit upwards.
    t->localEulerAngles({0, 0, 90});
    move->speed = 5.0f;
    driver->each = [this] { move->MoveDirection({1, 0, 0}); };
    Frames(1, 0.2);
    ExpectNear(t->position(), {0, 1, 0});
}

TEST_F(MovementTest, LockStopsDirectMovesOnly) {
    move->Lock(true);
    EXPECT_TRUE(move->IsLocked());
    driver->each = [this] {
        move->MoveTo({5, 0, 0});
        move->MoveDirection({0, 1, 0});
    };
    Frames(2, 0.1);
    ExpectNear(t->position(), {0, 0, 0});
    EXPECT_FALSE(move->IsMoving());
    // Direct moves are switched off so that only the tween can explain the new position. The lock
    // is still on, and the tween must ignore it.
    driver->each = nullptr;
    move->MoveTweening({1, 0, 0}, 0.25f, {}, false, Ease::Linear);
    Frames(15, 1.0 / 60.0);
    ExpectNear(t->position(), {1, 0, 0});
}

TEST_F(MovementTest, TweenedMoveCompletesAndStaysRememberedUntilStopped) {
    int completed = 0;
    Tween tw = move->MoveTweening(
        {3, 1, 0}, 0.5f, [&completed] { ++completed; }, true, Ease::Linear);
    // The move counts as under way from the call itself, before a frame has run.
    EXPECT_TRUE(move->IsMoving());
    EXPECT_TRUE(move->Moving());
    Frames(15, 1.0 / 60.0);
    // 15 frames are 0.25 s, half of the 0.5 s length, and linear easing puts the object halfway.
    ExpectNear(t->position(), {1.5f, 0.5f, 0});
    Frames(15, 1.0 / 60.0);
    ExpectNear(t->position(), {3, 1, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw.IsActive());
    // The tween has ended but the component keeps remembering it. Code that waits for IsMoving to
    // turn false must call StopMove itself, for instance from the completion callback.
    EXPECT_TRUE(move->Moving());
    EXPECT_TRUE(move->IsMoving());
    move->StopMove();
    EXPECT_FALSE(move->Moving());
    EXPECT_FALSE(move->IsMoving());
}

TEST_F(MovementTest, StopMoveKillsWithoutCompleting) {
    int completed = 0;
    move->MoveTweening(
        {4, 0, 0}, 1.0f, [&completed] { ++completed; }, false, Ease::Linear);
    Frames(15, 1.0 / 60.0);
    move->StopMove();
    // A copy, so that the comparison after the next second of frames reveals any further drift.
    const Vector3 stopped = t->position();
    Frames(60, 1.0 / 60.0);
    ExpectNear(t->position(), stopped);
    // A quarter of the one-second tween had run, which is one of its four units.
    EXPECT_NEAR(stopped.x, 1.0f, 1e-5);
    EXPECT_EQ(completed, 0);
}

struct SpeedCase {
    bool xOnly;
    float to;
    float speed;
    float duration;
};

class SpeedTweenTest : public MovementTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedTweenTest, LengthFollowsFromDistanceAndSpeed) {
    const SpeedCase& c = GetParam();
    // Durations are distance over speed from this start: from 1 to 5 at 8 is 0.5 s, from 1 to -2
    // at 4 is 0.75 s, and from 1 to 1 is zero. The y of 2 must survive the moves along x.
    t->position({1, 2, 0});
    Tween tw = c.xOnly
                   ? move->MoveTweeningBaseSpeed_X(c.to, c.speed, {}, false, Ease::Linear)
                   : move->MoveTweeningBaseSpeed({c.to, 2, 0}, c.speed, {}, false, Ease::Linear);
    EXPECT_FLOAT_EQ(tw.Duration(), c.duration);
    // Adding 0.5 before the cast rounds to the nearest frame count, such as 45 for 0.75 s. The
    // zero-length case steps no frame at all.
    Frames(static_cast<int>(c.duration * 60.0f + 0.5f), 1.0 / 60.0);
    ExpectNear(t->position(), {c.to, 2, 0});
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTweenTest,
                         ::testing::Values(SpeedCase{false, 5, 8, 0.5f},
                                           SpeedCase{true, -2, 4, 0.75f},
                                           SpeedCase{true, 1, 3, 0.0f}));

TEST_F(MovementTest, SpeedBasedMovesNeedAPositiveSpeed) {
    // A length cannot be worked out from a speed of zero, and a negative speed would give a
    // negative length, so both are refused.
    EXPECT_THROW(move->MoveTweeningBaseSpeed({1, 0, 0}, 0.0f, {}, false, Ease::Linear),
                 std::invalid_argument);
    EXPECT_THROW(move->MoveTweeningBaseSpeed_X(1, -1.0f, {}, false, Ease::Linear),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Game::Combat
