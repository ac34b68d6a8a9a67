// Particle effects simulated in the engine: the seed fixes every particle, bursts and rate
// emit on the cycle's clock, and a one-shot effect ends when its last particle dies.
#include <gtest/gtest.h>

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace {
// Runs particle systems on a fixed step of a sixtieth of a second, so that frame counts translate
// directly into seconds. MakeSystem prepares a system that waits for Play, the tests adjust it
// first where they need to, Frames advances the engine, and Snapshot captures the particles for
// comparison between runs or moments.
constexpr double kStep = 1.0 / 60.0;

// Speed and lifetime are ranges rather than fixed values, so a different seed has something to
// change. Playing on awake is off so that callers can still alter the settings before Play.
ParticleSystem* MakeSystem(std::uint32_t seed) {
    auto* ps = GameObject::Create("drops")->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = false;
    ps->main().startSpeed = MinMaxCurve(1.0f, 4.0f);
    ps->main().startLifetime = MinMaxCurve(0.5f, 2.0f);
    ps->main().gravityModifier = 1.0f;
    ps->shape().radius = 0.5f;
    ps->emission().rateOverTime = 30.0f;
    ps->randomSeed(seed);
    return ps;
}

void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kStep);
}

// Writes five numbers per particle in list order. Comparing two snapshots is therefore exact, and
// also catches a different count or order.
std::vector<float> Snapshot(const ParticleSystem& ps) {
    std::vector<float> v;
    for (const Particle& p : ps.particles()) {
        v.insert(v.end(),
                 {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.remainingLifetime});
    }
    return v;
}

TEST(ParticleSystemTest, SameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    std::vector<float> runs[3];
    const std::uint32_t seeds[3] = {7, 7, 8};
    for (int r = 0; r < 3; ++r) {
        Engine engine;
        ParticleSystem* ps = MakeSystem(seeds[r]);
        ps->Play();
        Frames(engine, 45);
        runs[r] = Snapshot(*ps);
        // Keeps the comparisons below from passing on empty lists. At 30 a second, 45 frames emit
        // about 22 particles, some of which may already have died.
        ASSERT_GT(ps->particleCount(), 10);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST(ParticleSystemTest, ReplayAfterStopRepeatsTheSameParticles) {
    Engine engine;
    ParticleSystem* ps = MakeSystem(3);
    ps->Play();
    Frames(engine, 20);
    std::vector<float> first = Snapshot(*ps);
    // Clearing matters: particles left over from the first run would otherwise show up in the
    // second snapshot.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->Play();
    Frames(engine, 20);
    EXPECT_EQ(Snapshot(*ps), first);
}

TEST(ParticleSystemTest, BurstsFireOncePerCycleAndOneShotsEnd) {
    struct Case {
        bool loop;
        int frames;
        int count;
        bool playing;
    };
    // Burst of 4 at 0 in a 0.5 s cycle, no rate, particles live 0.75 s.
    const Case cases[] = {
        {false, 1, 4, true},   {false, 30, 4, true},  // emission over, particles alive
        {false, 46, 0, false},                        // last particle gone
        {true, 31, 8, true},                          // second cycle fired its burst
        {true, 46, 4, true},                          // first cycle's particles gone
    };
    for (const Case& c : cases) {
        Engine engine;
        ParticleSystem* ps = MakeSystem(1);
        ps->main().duration = 0.5f;
        ps->main().loop = c.loop;
        ps->main().startLifetime = 0.75f;
        ps->emission().rateOverTime = 0.0f;
        ps->emission().bursts = {{0.0f, 4}};
        ps->Play();
        Frames(engine, c.frames);
        EXPECT_EQ(ps->particleCount(), c.count) << c.loop << " " << c.frames;
        EXPECT_EQ(ps->isPlaying(), c.playing) << c.loop << " " << c.frames;
    }
}

TEST(ParticleSystemTest, RateEmitsOnScaledTimeAndStopLetsParticlesLiveOn) {
    Engine engine;
    ParticleSystem* ps = MakeSystem(2);
    // Longer than the whole test, so no particle dies and the count equals the number emitted: 30
    // a second for 60 frames, give or take one at a frame boundary.
    ps->main().startLifetime = 10.0f;
    ps->Play();
    Frames(engine, 60);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(engine, 10);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    // With the scale at 0 frames still run but game time stands still, so positions, velocities
    // and lifetimes must stay exactly equal.
    engine.timeScale(0.0f);
    std::vector<float> frozen = Snapshot(*ps);
    Frames(engine, 10);
    EXPECT_EQ(Snapshot(*ps), frozen);
}

TEST(ParticleSystemTest, PlayAndStopReachChildSystems) {
    Engine engine;
    ParticleSystem* parent = MakeSystem(1);
    auto* child = GameObject::Create("spark", parent->transform())->AddComponent<ParticleSystem>();
    child->main().playOnAwake = false;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // False limits the stop to the parent. The plain Stop afterwards must still reach the child,
    // although the parent itself has already stopped.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}
}  // namespace
