// The tutorial's objects on the game canvas: two step objects, each a pointing hand (its first
// child, "Hand") and a caption over the tube the player is to tap; the second level's tip; and
// the cover that keeps the button bar out of reach while steps remain.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class GameObject;
class Transform;
class Tutorials;

namespace Brimly::Content {

// Keeps its object (anchored at the canvas's lower left) over one tube of the level: the tube
// at `tube` in the controller's list, which the tutorial has turned round on the first level.
// Once the tutorial is over it hides its step: a step still showing when the tutorial was
// counted done (levels skipped past it) would otherwise stay on screen for good.
class TutorialPointer : public Component {
  public:
    int tube = 0;
    Ref<Tutorials> tutorials;
    // World units above the tube's middle where the fingertip rests.
    float above = 1.75f;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Follow();
    // It follows in every frame the engine steps, from a hook rather than a tick of its own: a
    // tick would make every frame due, and the resting tutorial screen would never rest.
    int hook_ = -1;
};

class TutorialSteps {
  public:
    // Height of the cover over the button bar, in canvas units.
    static constexpr float kButtonBarHeight = 300.0f;

    // Fills `tutorials` (steps, tip, cover); the steps under `canvasRoot` (the whole screen, so
    // screen points map to it), the tip under `mainScreen`, the cover under `safeArea`.
    static void Build(Tutorials* tutorials, Transform* canvasRoot, Transform* mainScreen,
                      Transform* safeArea);
};

}  // namespace Brimly::Content
