// The H key's hint: a board at rest, the solver's pour, the lift and a short scale pulse owned
// by this component (not by the tube), so that a tube halted mid-pulse by a level change still
// gets its scale back when the pulse ends.
#include "core/HintKey.h"

#include <cmath>
#include <numbers>

#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Colvane::Gameplay {

void HintKey::Awake() {
    // Reading the input first sets its phase up, so the hook runs after the frame's keys are in.
    Input::anyKeyDown();
    keyHook_ = Engine::Current().AddPhaseHook(Phase::Input, [this] {
        if (isActiveAndEnabled() && Input::GetKeyDown(KeyCode::H)) Show();
    });
}

void HintKey::OnDestroy() {
    Engine::Current().RemovePhaseHook(keyHook_);
}

HintAnswer HintKey::Show() {
    HintAnswer answer;
    Gameplay* g = Gameplay::Instance();
    if (!g) {
        answer.why = "no level is being played";
        return answer;
    }
    if (g->isWin) {
        answer.why = "the level is won";
        return answer;
    }
    if (!g->AtRest()) {
        answer.why = kNotAtRest;
        return answer;
    }
    answer = Hint::For(g->CurrentBoard(), Hint::kNodeBudget,
                       [g](int tube) { return g->TutorialAllowsLift(tube); });
    if (!answer.found) return answer;
    g->LiftTube(answer.from);
    Pulse(g->collections[static_cast<std::size_t>(answer.to)].Get());
    return answer;
}

void HintKey::Pulse(Water::Collections* tube) {
    if (!tube) return;
    // A pulse still running ends first, so its tube is back at its own scale.
    if (pulse_.IsActive()) pulse_.Kill(true);
    Transform* transform = tube->transform();
    const Ref<Transform> target(transform);
    const Vector3 rest = transform->localScale();
    phase_ = 0;
    pulse_ =
        TweenEngine::Instance()
            .To(
                this, [this] { return phase_; },
                [this, target, rest](float p) {
                    phase_ = p;
                    if (!target) return;
                    const float grow =
                        p >= 1 ? 0.0f : (kPulseScale - 1) * std::sin(std::numbers::pi_v<float> * p);
                    target->localScale(rest * (1 + grow));
                },
                1.0f, kPulseTime)
            .SetEase(Ease::Linear);
}

}  // namespace Colvane::Gameplay
