// SwapSprite_2: an on/off look made of two objects, switched by a UI event (a switch's value
// change) bound to ChangeSprite in the scene.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Ref.h"

class SwapSprite_2 : public Component {
  public:
    Ref<GameObject> objOn;
    Ref<GameObject> objOff;

    // A look the scene left unset is skipped.
    void ChangeSprite(bool isOn);
};
