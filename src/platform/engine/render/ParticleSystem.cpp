// Emission, motion and ageing of particles, and the per-engine list that steps every system in
// the drawing phase.
#include "platform/engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"

namespace {

// Awake asks for the engine's ParticleWorld, whose draw-phase hook calls Simulate on each enabled
// system that is alive or waiting to auto-play. Simulate first turns a pending auto-play into
// Play, then ages and moves the particles, and emits last, so a newborn keeps its full lifetime
// and starting place for the step it is born in. Play and Stop mainly set the flags and counters
// that the next Simulate reads, while Emit and Clear change the particle list at once.
constexpr float kGravity = 9.81f;
// A cycle shorter than this would spin; Unity has the same floor.
constexpr float kMinDuration = 0.05f;

// A disabled system holds no particles (OnDisable clears them), so the enabled ones are all
// there is to step.
struct ParticleWorld : Engine::Subsystem {
    explicit ParticleWorld(Engine& e) {
        e.AddPhaseHook(Phase::Draw, [&e] { Step(e); });
        // One live or waiting system is enough to answer 0 instead of kNever, because moving
        // particles have no later moment to wait for.
        e.AddDueQuery([&e] {
            double due = Engine::kNever;
            ComponentRegistry<ParticleSystem>::Of(e).ForEach([&due](ParticleSystem* s) {
                if (s->IsAlive() || s->autoPlayPending()) due = 0.0;
            });
            return due;
        });
    }

    static void Step(Engine& e) {
        const float dt = static_cast<float>(e.time().deltaTime);
        ComponentRegistry<ParticleSystem>::Of(e).ForEach([&](ParticleSystem* s) {
            if (!s->IsAlive() && !s->autoPlayPending()) return;
            s->Simulate(dt);
            e.MarkActive();
        });
    }
};

float Draw(RandomGenerator& r, const MinMaxCurve& c) {
    return r.Range(c.constantMin, c.constantMax);
}

}  // namespace

void ParticleSystem::Awake() {
    Engine::Current().GetSubsystem<ParticleWorld>();
}

void ParticleSystem::OnEnable() {
    autoPlay_ = main_.playOnAwake;
}

void ParticleSystem::OnDisable() {
    // Passing false keeps this to the component being disabled; child systems that stay enabled
    // play on.
    Stop(false, StopBehavior::StopEmittingAndClear);
    autoPlay_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>();
    // The system itself is acted on even if the search does not return it, and is not listed
    // twice.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->autoPlay_ = false;
        // playing_ stays true until the last particle of a finished cycle has died, so a Play
        // during that tail does not restart emission.
        if (ps->playing_) continue;
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->cycleTime_ = 0.0f;
        ps->rateCarry_ = 0.0f;
        ps->burstFired_.assign(ps->emission_.bursts.size(), false);
        ps->random_.Seed(ps->seed_);
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->autoPlay_ = false;
        ps->playing_ = false;
        ps->emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped before any random draw, so the generator does not
    // advance.
    if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
    const Transform* t = transform();
    Particle p;
    // The draws are separate statements to fix their order; reordering them would change the
    // effect a given seed produces.
    float offset = random_.Range(-shape_.radius, shape_.radius);
    float turn = random_.Range(-shape_.angle, shape_.angle);
    float speed = Draw(random_, main_.startSpeed);
    float life = Draw(random_, main_.startLifetime);
    p.size = Draw(random_, main_.startSize);
    // The turn is applied in the object's own space first, then the object's rotation; a turn of 0
    // leaves its up axis.
    Vector3 dir = t->rotation() * (Quaternion::AngleAxis(turn, Vector3::forward()) * Vector3::up());
    p.position = t->position() + t->right() * offset;
    p.velocity = dir * speed;
    p.color = main_.startColor;
    p.symbol = main_.startSymbol;
    p.remainingLifetime = p.startLifetime = life;
    // A lifetime of 0 or less adds nothing, though its random draws have been used up.
    if (life > 0.0f) particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (autoPlay_ && main_.playOnAwake && isActiveAndEnabled()) Play(false);
    autoPlay_ = false;
    for (Particle& p : particles_) p.remainingLifetime -= dt;
    // The engine's time tolerance: a lifetime of 0.75 s ends on its 45th frame at 1/60 s.
    std::erase_if(particles_, [](const Particle& p) {
        return p.remainingLifetime <= static_cast<float>(Time::kEpsilon);
    });
    const float fall = kGravity * main_.gravityModifier * dt;
    for (Particle& p : particles_) {
        // Velocity changes before position, so with dt 0.1 and modifier 1 a resting particle gains
        // 0.981 downwards and already falls 0.0981 in this step.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
    }

    if (emitting_) {
        const float duration = std::max(main_.duration, kMinDuration);
        // Bursts may be edited after Play: flags already held are kept and added ones count as
        // unfired.
        if (burstFired_.size() != emission_.bursts.size())
            burstFired_.resize(emission_.bursts.size(), false);
        float from = cycleTime_;
        float to = cycleTime_ + dt;
        // Each pass covers the part of the step inside one cycle. With duration 1, cycleTime_ 0.9
        // and dt 0.3, a looping system emits for 0.9 to 1, then for 0 to 0.2. The minimum duration
        // guarantees that every pass shortens what is left.
        while (true) {
            const float end = std::min(to, duration);
            if (emission_.enabled) {
                for (std::size_t i = 0; i < emission_.bursts.size(); ++i) {
                    const Burst& b = emission_.bursts[i];
                    // There is no lower bound, so a burst added after its time has passed still
                    // fires; one set later than the cycle's end does not.
                    if (!burstFired_[i] && b.time <= end + static_cast<float>(Time::kEpsilon)) {
                        burstFired_[i] = true;
                        Emit(b.count);
                    }
                }
                // The fraction is carried over: a rate of 10 at 1/60 s adds about 0.167 a frame,
                // giving one particle roughly every sixth frame.
                rateCarry_ += emission_.rateOverTime * (end - from);
                int n = static_cast<int>(std::floor(rateCarry_));
                rateCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (to < duration) {
                cycleTime_ = to;
                break;
            }
            if (!main_.loop) {
                cycleTime_ = duration;
                emitting_ = false;
                break;
            }
            to -= duration;
            from = 0.0f;
            std::fill(burstFired_.begin(), burstFired_.end(), false);
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}
