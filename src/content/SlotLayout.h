// SlotLayout: sits on every row anchor and tube slot of the playfield; showing or hiding one
// lays the board out again at once (BoardView on the playfield), before the controller places
// its tubes on the slots.
#pragma once

#include "platform/engine/scene/Component.h"

namespace Brimly::Content {

class SlotLayout : public Component {
  public:
    bool isRow = false;

    void OnEnable() override { Arrange(); }
    void OnDisable() override { Arrange(); }

  private:
    void Arrange();
};

}  // namespace Brimly::Content
