// SlotLayout: keeps the playfield's shown rows centred on its middle, and each row's shown
// slots centred in their row, so a level of two tubes stands in the middle of the screen and
// one of fourteen fills three rows. It sits on every row and slot; showing or hiding one lays
// the playfield out again at once, before the controller places its tubes on the slots (the
// tubes follow their slot when it moves later, as after an added tube).
#pragma once

#include "platform/engine/scene/Component.h"

class Transform;

namespace Content {

class SlotLayout : public Component {
  public:
    float slotSpacing = 1.8f;
    float rowSpacing = 4.4f;
    bool isRow = false;

    void OnEnable() override { Arrange(); }
    void OnDisable() override { Arrange(); }

    // Lays out the rows and slots below `playfield`.
    static void Arrange(Transform* playfield, float slotSpacing, float rowSpacing);

  private:
    void Arrange();
    static void PlaceSlots(Transform* playfield, float slotSpacing, float rowSpacing);
};

}  // namespace Content
