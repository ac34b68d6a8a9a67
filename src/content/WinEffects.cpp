// Each effect is a parent system with a child per colour, so one Play starts every colour and
// one Stop ends them; each has a fixed seed, so a win looks the same on every run.
#include "content/WinEffects.h"

#include <cstdint>
#include <initializer_list>

#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Brimly::Content {

namespace {

// One record describes all the colours of an effect. Fields an effect leaves out keep these
// defaults: bubbles have no burst, sparkles no steady rate.
struct Look {
    Vector3 position;
    float turn = 0.0f;  // degrees about z: 0 emits upwards, 180 downwards
    float radius = 0.0f;
    float angle = 25.0f;
    MinMaxCurve speed;
    MinMaxCurve size;
    MinMaxCurve lifetime;
    // Positive values pull particles down, negative ones let them rise.
    float gravity = 0.0f;
    int burst = 0;
    float rate = 0.0f;
    float duration = 1.0f;
};

ParticleSystem* System(const char* name, Transform* parent, const Look& look, Color color,
                       std::uint32_t seed) {
    GameObject* go = GameObject::Create(name, parent);
    // Only the root is placed and turned; the colour children inherit both from it. Turning a
    // child as well would add up: confetti's 180 twice is 360, and that colour would fly upwards.
    if (!parent) {
        go->transform()->position(look.position);
        go->transform()->localEulerAngles(Vector3(0, 0, look.turn));
    }
    auto* system = go->AddComponent<ParticleSystem>();
    auto& main = system->main();
    // Nothing may show before the win sequence calls Play, and without looping each system stops
    // emitting after its duration.
    main.playOnAwake = false;
    main.loop = false;
    main.duration = look.duration;
    main.startSpeed = look.speed;
    main.startSize = look.size;
    main.startLifetime = look.lifetime;
    main.startColor = color;
    main.gravityModifier = look.gravity;
    system->emission().rateOverTime = look.rate;
    // The burst leaves at time 0, at the moment of Play.
    if (look.burst > 0) system->emission().bursts.push_back({0.0f, look.burst});
    system->shape().radius = look.radius;
    system->shape().angle = look.angle;
    system->randomSeed(seed);
    go->AddComponent<ParticleSystemRenderer>()->sortingOrder(WinEffects::kSortingOrder);
    return system;
}

ParticleSystem* Effect(const char* name, const Look& look, std::initializer_list<Color> colors,
                       std::uint32_t seed) {
    // The first colour becomes the root, so the list must hold at least one.
    auto it = colors.begin();
    ParticleSystem* root = System(name, nullptr, look, *it, seed);
    // Each child takes the next seed, so the colours don't move in step: confetti's four use 101
    // to 104. The effects' seeds start 100 apart, which keeps them from sharing any.
    for (++it; it != colors.end(); ++it) System("Colour", root->transform(), look, *it, ++seed);
    return root;
}

}  // namespace

// `boardY` moves only the sparkles; confetti and bubbles start at fixed heights, 8.6 above and
// below the origin.
std::vector<Ref<ParticleSystem>> WinEffects::Build(float boardY) {
    Look confetti;
    confetti.position = Vector3(0, 8.6f, -1);
    confetti.turn = 180;
    confetti.radius = 5.0f;
    confetti.angle = 20;
    confetti.speed = MinMaxCurve(1.5f, 4.0f);
    confetti.size = MinMaxCurve(0.18f, 0.32f);
    confetti.lifetime = MinMaxCurve(3.0f, 4.5f);
    confetti.gravity = 0.08f;
    confetti.burst = 14;
    // With the burst, each colour emits about 14 + 12 * 1.5 = 32 pieces, some 128 over the four
    // colours.
    confetti.rate = 12;
    confetti.duration = 1.5f;

    Look sparkles;
    sparkles.position = Vector3(0, boardY, -1);
    sparkles.angle = 180;
    sparkles.radius = 1.2f;
    sparkles.speed = MinMaxCurve(2.0f, 6.0f);
    sparkles.size = MinMaxCurve(0.1f, 0.22f);
    sparkles.lifetime = MinMaxCurve(0.8f, 1.6f);
    sparkles.gravity = 0.15f;
    sparkles.burst = 40;
    sparkles.duration = 0.5f;

    Look bubbles;
    bubbles.position = Vector3(0, -8.6f, -1);
    bubbles.radius = 5.0f;
    bubbles.angle = 8;
    bubbles.speed = MinMaxCurve(1.2f, 2.8f);
    bubbles.size = MinMaxCurve(0.25f, 0.6f);
    bubbles.lifetime = MinMaxCurve(4.0f, 6.0f);
    bubbles.gravity = -0.02f;
    bubbles.rate = 10;
    // The last bubbles leave at about 2 seconds and live up to 6, so the effect can stay visible
    // for about 8 seconds after Play.
    bubbles.duration = 2.0f;

    return {
        Effect("WinConfetti", confetti,
               {Color(0.98f, 0.35f, 0.45f), Color(1.0f, 0.82f, 0.3f), Color(0.35f, 0.65f, 1.0f),
                Color(0.4f, 0.88f, 0.55f)},
               101),
        Effect("WinSparkles", sparkles, {Color(1.0f, 0.9f, 0.45f), Color(1, 1, 1, 0.9f)}, 201),
        Effect("WinBubbles", bubbles,
               {Color(0.6f, 0.9f, 1.0f, 0.45f), Color(0.85f, 0.75f, 1.0f, 0.4f)}, 301),
    };
}

}  // namespace Brimly::Content
