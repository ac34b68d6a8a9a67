// Host: the deterministic driver for tests and `brimly sim`. It owns an Engine, builds a
// registered scene and steps frames with a fixed step (1/60 s unless told otherwise), so every
// run of the same inputs gives the same frames.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/base/Math.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Engine.h"

class Host {
  public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit Host(double step = kDefaultStep);
    // Builds `scene` at once (Awake / OnEnable of all its components); Start runs in the first
    // step. Throws std::invalid_argument for an unregistered scene.
    explicit Host(const std::string& scene, double step = kDefaultStep);

    Engine& engine() { return engine_; }
    double step() const { return step_; }
    // Throws std::invalid_argument unless finite and > 0. A step longer than the engine's
    // default maximum frame raises that maximum to it, so every frame is one whole step.
    void step(double seconds);
    int frame() const { return static_cast<int>(engine_.time().frameCount); }

    void LoadScene(const std::string& scene) { engine_.LoadScene(scene); }
    void Step(int frames = 1);
    // Steps the frames that cover `seconds` of real time (rounded up to whole steps); returns
    // how many.
    int Advance(double seconds);
    // Steps until `done()` holds, at most maxFrames; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000);

    // Input for the next frame's input phase, queued on Input (see Input.h for ids and the
    // one-change-per-frame rule). Positions are screen pixels, origin bottom left.
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A press and, one frame later, its release at the same place; steps both frames.
    void Tap(int id, Vector2 position);

  private:
    Engine engine_;
    double step_;
};
