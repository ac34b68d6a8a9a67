// ParticleSystem: a particle effect simulated in the engine, with its own seeded generator, so
// the same seed gives the same particles on every run; the backend draws `particles()`.
//
// Particles live in world space: each is emitted at the object's world position (spread over
// the shape's radius along the object's right axis) and flies along the object's up axis,
// turned by up to the shape's angle to either side, at the start speed; gravity pulls it down
// by gravityModifier x 9.81 m/s^2. Simulation runs on scaled game time in the drawing phase of
// each frame (after every tick, task and tween), so a Play from anywhere in a frame emits in
// that frame.
//
// playOnAwake starts the system in the drawing phase of the frame it was enabled in (not at
// once), so code that builds an effect can set it up, or Stop it, first.
//
// Play starts a cycle of `duration` seconds: the rate emits continuously, each burst once when
// the cycle reaches its time (a burst at 0 fires at once). At the end of the cycle a looping
// system starts the next cycle; another one stops emitting, and stops playing when its last
// particle has died. Stop ends emission; the particles already out live on unless told to
// clear. Play and Stop reach the particle systems of the child objects too (withChildren).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/scene/Component.h"

// A value fixed or drawn between two constants for each particle.
struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}  // NOLINT
    MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    int symbol = -1;  // the liquid's symbol (LiquidSymbols) a drop carries; -1 none
    float size = 1.0f;
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

class ParticleSystem : public Component {
  public:
    using Registries = ComponentRegistries<ParticleSystem>;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        Color startColor = Color::white();
        int startSymbol = -1;
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        float angle = 25.0f;  // degrees to either side of the object's up axis
        float radius = 0.0f;  // half width of the emitting line along the object's right axis
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }

    // The generator restarts from this seed at every Play from a stop.
    std::uint32_t randomSeed() const { return seed_; }
    void randomSeed(std::uint32_t seed) { seed_ = seed; }

    // Starts a cycle when not playing (a playing system goes on undisturbed).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every particle, playing or not.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    // Enabled with playOnAwake and not yet started or stopped.
    bool autoPlayPending() const { return autoPlay_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // One step of `dt` seconds: a pending playOnAwake starts, the particles move and age, then
    // new ones are emitted. The engine calls it once per frame with the scaled delta.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EmitOne();
    std::vector<ParticleSystem*> Targets(bool withChildren);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::uint32_t seed_ = 0;
    RandomGenerator random_;
    bool playing_ = false;
    bool autoPlay_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;        // fraction of a particle owed by the rate
    std::vector<bool> burstFired_;  // per burst, in this cycle
    std::vector<Particle> particles_;
};
