// The first level's hand tutorial and the second level's tip: shows one step object at a time,
// refuses taps on the step's tube while it shows, and keeps its progress in the player record.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/ITutorial.h"
#include "core/water/Collections.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"

class Tutorials : public Component, public Colvane::Gameplay::ITutorial {
  public:
    // The step objects in order; step k is entry k.
    std::vector<Ref<GameObject>> tutorials;
    Ref<GameObject> dontClick;
    Ref<GameObject> tutlv2;

    // Registers the level's tubes as step targets. On the first level, while steps remain, it
    // reverses `targets` in place: the controller then keeps that order for the level.
    void LoadTutorials(std::vector<Ref<Colvane::Gameplay::Water::Collections>>& targets,
                       int currentLevel) override;
    void ShowTutorial() override;
    // True when the running step refuses a tap on `target` (none: a tap off the tubes).
    bool CheckAction(const GameObject* target) const override;
    void OffTutorials(bool increase) override;
    void NextTutorial() override;
    void TurnTutLv2(bool turn) override;

    bool HasTutorial() const;
    // The step a start on level `currentLevel` leaves a record at `step` on: a player past the
    // second level never sees the tutorial again, so every step counts as done.
    int StepAfterStart(int currentLevel, int step) const;
    void RegisterObject(int id, const GameObject* target);
    void HandTutorial(Vector3 woldPos, GameObject* tut);
    void CheckDontClick();

  protected:
    void Start() override;
    void Update() override;

  private:
    void Check();
    void StopHands();
    int& StepIndex() const;

    std::unordered_map<int, int> objectIds;
    Ref<GameObject> currentTutorial;
};
