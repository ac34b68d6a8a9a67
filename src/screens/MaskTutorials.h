// A tutorial backdrop with two looks: plain, or dark with a growing hole over the thing the
// tutorial points at. Each switch is announced on the event bus (OnOpacityMaskChanged), so
// whatever dims the screen can follow it.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Transform.h"

enum class TutorialBGType { Default = 0, Hole = 1 };

class MaskTutorials : public Component {
  public:
    static constexpr float kHoleScale = 2.5f;
    static constexpr float kHoleSeconds = 0.5f;

    Ref<GameObject> objDefaultBG;
    Ref<GameObject> objHoleBG;
    Ref<GameObject> objHole;
    // How far above `parent` the hole sits, in world units.
    float size = 0.4f;

    // Hole: the dark look with the hole opening over `parent` (none: where it is). Any other
    // value: the plain look.
    void ShowBG(TutorialBGType tutorialBGType, const Transform* parent);
};
