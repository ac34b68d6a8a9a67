// Time: the current engine's clocks, read Unity-style (Time::deltaTime() ...). Everything is
// advanced once per Engine::Step at the start of the frame and stays fixed during it.
#pragma once

#include <cstdint>

struct TimeState {
    double time = 0.0;          // scaled seconds, including this frame's delta
    double unscaledTime = 0.0;  // real seconds, including this frame's delta
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    // Real seconds of this frame that the clocks passed over without counting them in the
    // deltas: idle time before the frame (Engine::Step). 0 under a fixed-step host.
    double skippedTime = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;  // 1 during the first Step, 0 before it
};

class Time {
  public:
    // Tolerance for "has this time been reached": far below a frame, above float rounding of
    // durations, so waits and delays land on the frame they name at a fixed step.
    static constexpr double kEpsilon = 1e-5;

    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float timeScale();
    // Throws std::invalid_argument for a negative or non-finite scale.
    static void timeScale(float scale);
    // Game seconds between two fixed steps (Component::FixedUpdate).
    static float fixedDeltaTime();
    static int frameCount();
    // The host's real clock: the sum of the steps' unscaled deltas (deterministic under a
    // fixed-step host; the game's host passes display frame times).
    static float realtimeSinceStartup();

    // The clocks read here and by the frame tasks' waits: the current engine's, which names
    // them as it becomes current, or none.
    struct Clocks {
        TimeState* state = nullptr;
        const double* fixedDeltaTime = nullptr;
    };
    static void Use(Clocks clocks);
    // The current clocks; throws std::logic_error while no engine exists.
    static TimeState& State();
    // Sets `clock`'s scale; throws std::invalid_argument for a negative or non-finite one.
    static void timeScale(TimeState& clock, float scale);
};
