// Tutorial steps, the tap filter and the second-level tip.
#include "screens/Tutorials.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "levels/DataManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {
DataManager& Data() {
    return DataManager::Required("Tutorials");
}
constexpr float kHandScale = 1.2f;
constexpr float kHandPulse = 0.5f;
}  // namespace

int& Tutorials::StepIndex() const {
    return Data().userData.TutorialsIndex;
}

bool Tutorials::HasTutorial() const {
    return StepIndex() < static_cast<int>(tutorials.size());
}

void Tutorials::Start() {
    Check();
}

// Ticks once after each call that can change the step (each switches the tick back on), which
// is when the cover can change: a tick in every frame would keep the resting tutorial screen
// stepping for nothing.
void Tutorials::Update() {
    CheckDontClick();
    if (!HasTutorial()) StopHands();
    tickEnabled(false);
}

// Over for good: the hands are hidden with their steps, and their endless pulse would keep the
// screen busy for the rest of the run.
void Tutorials::StopHands() {
    for (const auto& tut : tutorials) {
        if (!tut || tut->transform()->childCount() == 0) continue;
        Transform* hand = tut->transform()->GetChild(0);
        if (hand->gameObject()->name() == "Hand") TweenEngine::Instance().KillTweensOf(hand);
    }
}

int Tutorials::StepAfterStart(int currentLevel, int step) const {
    const int steps = static_cast<int>(tutorials.size());
    return currentLevel > 1 && step < steps ? steps : step;
}

void Tutorials::Check() {
    tickEnabled(true);
    const int step = StepAfterStart(Data().userData.CurrentLevel, StepIndex());
    if (step != StepIndex()) {
        StepIndex() = step;
        Data().SaveUserData();
    }
}

void Tutorials::LoadTutorials(std::vector<Ref<Colvane::Gameplay::Water::Collections>>& targets,
                              int currentLevel) {
    Check();
    objectIds.clear();
    if (currentLevel != 0 || !HasTutorial()) return;
    std::reverse(targets.begin(), targets.end());
    int k = StepIndex();
    for (const auto& tube : targets) {
        if (k < static_cast<int>(tutorials.size()))
            HandTutorial(tube->transform()->position(), tutorials[k].Get());
        RegisterObject(k, tube->gameObject());
        ++k;
    }
}

void Tutorials::RegisterObject(int id, const GameObject* target) {
    if (!target)
        throw std::invalid_argument("Tutorials::RegisterObject: no target for step " +
                                    std::to_string(id));
    objectIds[id] = target->GetInstanceID();
}

void Tutorials::HandTutorial(Vector3, GameObject* tut) {
    if (!tut || tut->transform()->childCount() == 0) return;
    Transform* hand = tut->transform()->GetChild(0);
    if (hand->gameObject()->name() != "Hand") return;
    // A reset of the first level prepares it again: the hand already pulsing keeps its pulse
    // rather than gaining a second one that fights it.
    if (TweenEngine::Instance().IsTweening(hand)) return;
    TweenEngine::Instance().Scale(hand, kHandScale, kHandPulse).SetLoops(-1, LoopType::Restart);
}

void Tutorials::ShowTutorial() {
    tickEnabled(true);
    if (!HasTutorial()) return;
    if (currentTutorial) currentTutorial->SetActive(false);
    currentTutorial = tutorials[StepIndex()];
    if (currentTutorial) currentTutorial->SetActive(true);
}

void Tutorials::NextTutorial() {
    if (HasTutorial()) ++StepIndex();
    ShowTutorial();
}

void Tutorials::OffTutorials(bool increase) {
    tickEnabled(true);
    if (increase && HasTutorial()) ++StepIndex();
    if (currentTutorial) currentTutorial->SetActive(false);
}

bool Tutorials::CheckAction(const GameObject* target) const {
    if (!HasTutorial()) return false;
    if (!target) return true;
    const auto entry = objectIds.find(StepIndex());
    if (entry == objectIds.end()) return false;
    return entry->second == target->GetInstanceID();
}

void Tutorials::TurnTutLv2(bool turn) {
    if (tutlv2) tutlv2->SetActive(turn);
}

void Tutorials::CheckDontClick() {
    if (dontClick) dontClick->SetActive(HasTutorial());
}
