// Tween handle operations: each looks its slot up in the engine and ignores a handle that is no
// longer active.
#include "platform/engine/tween/Tween.h"

#include <stdexcept>

#include "platform/engine/tween/TweenEngine.h"

// Gives handles their behaviour by resolving engine, slot and generation through TweenEngine on
// each call, with no slot pointer kept in between. The setters store into slot fields that the
// engine's next step reads, and return the same handle so calls can be chained.
bool Tween::IsActive() const {
    return TweenEngine::Lookup(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* s = TweenEngine::Lookup(*this);
    return s && !s->paused;
}

Tween& Tween::SetEase(Ease ease) {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Checked before the lookup, so a bad delay throws even on an inactive handle.
    if (!(seconds >= 0.0f)) throw std::invalid_argument("Tween::SetDelay: negative or NaN delay");
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    // Replaces what is left of the countdown. Once the tween has started, the delay is spent and a
    // new one is ignored.
    if (!s->started) s->delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (loops < -1) throw std::invalid_argument("Tween::SetLoops: loops below -1");
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    // Lowering this below the loops already completed ends the tween when its current loop ends.
    s->loops = loops;
    s->loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    s->realtime = realtime;
    return *this;
}

Tween& Tween::OnComplete(Action<> callback) {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Action<> callback) {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    // The engine's step skips a paused slot, so its delay and elapsed time both stand still.
    s->paused = true;
    return *this;
}

Tween& Tween::Play() {
    auto* s = TweenEngine::Lookup(*this);
    if (!s) return *this;
    s->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    TweenEngine::KillHandle(*this, complete);
}

float Tween::Duration() const {
    const auto* s = TweenEngine::Lookup(*this);
    return s ? float(s->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const auto* s = TweenEngine::Lookup(*this);
    return s ? float(s->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    const auto* s = TweenEngine::Lookup(*this);
    return s ? s->completedLoops : 0;
}
